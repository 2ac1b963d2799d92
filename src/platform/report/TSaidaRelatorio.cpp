/*
 * Prepares a chain of reports into pages once and paints those pages onto a PDF device, a printer
 * or a preview. In each case the device is laid out for the first page, a painter is begun on it,
 * and PintarTodas opens the later pages through a callback that changes the layout only where a
 * page differs. The painter must be ended before a PDF destination is committed. Files are written
 * through QSaveFile, so a failure midway leaves the old file in place. The preview keeps its pages
 * for repaints and for saving, so neither prepares the reports again.
 */
#include "platform/report/TSaidaRelatorio.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QSaveFile>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "platform/files/Pastas.h"
#include "platform/report/ERelatorioException.h"
#include "platform/report/TPintorRelatorio.h"

namespace platform::report {

namespace {

// Margins are zero because the pages are painted edge to edge; the callers compare these layouts
// to see whether a page needs a new one.
QPageLayout Layout(const TPaginaPreparada& p) {
  return QPageLayout(p.tamanho, p.orientacao, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Progress window while pages are written, when the program has widgets to show it.
std::unique_ptr<QProgressDialog> Progresso(bool mostrar, int paginas, const QString& texto) {
  // QProgressDialog is a widget, and creating one without a QApplication aborts the process. The
  // cast gives null for a plain QCoreApplication or no application at all, and callers pass that
  // null on as "no progress".
  if (!mostrar || !qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  // The null button text leaves out the Cancel button, as nothing in the painting loop checks for
  // cancellation.
  auto d = std::make_unique<QProgressDialog>(texto, QString(), 0, paginas);
  d->setWindowModality(Qt::ApplicationModal);
  // Zero shows the window at once instead of after Qt's usual delay.
  d->setMinimumDuration(0);
  d->setValue(0);
  return d;
}

// Paints every page on a device whose pages are opened by 'novaPagina'.
template <typename NovaPagina>
void PintarTodas(QPainter& painter, const std::vector<TPaginaPreparada>& paginas, NovaPagina novaPagina,
                 QProgressDialog* progresso) {
  for (std::size_t i = 0; i < paginas.size(); ++i) {
    // Beginning the painter has already opened the first page, so three pages call novaPagina
    // twice; calling it for index 0 would put a blank page in front.
    if (i > 0) novaPagina(paginas[i]);
    TPintorRelatorio::PintarPagina(painter, paginas[i]);
    // On a modal dialog setValue also processes events, which keeps the window drawn during the
    // loop. The last value equals the maximum, and that closes the dialog.
    if (progresso) progresso->setValue(static_cast<int>(i + 1));
  }
}

QString Escapar(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

}  // namespace

QByteArray TSaidaRelatorio::MontarXmp(const TDocumentoPdf& d) {
  // The three texts go in through one arg call, which substitutes in a single pass: a title
  // containing "%2" stays as typed instead of receiving the keywords. The third text fills both
  // places marked %3.
  const QString xmp = QStringLiteral(
                          "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                          "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                          "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                          "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                          "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
                          "<pdf:Keywords>%2</pdf:Keywords>\n"
                          "<pdf:Producer>%3</pdf:Producer>\n"
                          "<xmp:CreatorTool>%3</xmp:CreatorTool>\n"
                          "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>")
                          .arg(Escapar(d.titulo), Escapar(d.palavrasChave), Escapar(d.criador));
  return xmp.toUtf8();
}

// Writes the pages but never commits the destination: that step stays with the caller, which alone
// knows whether it holds a QSaveFile or another device.
void TSaidaRelatorio::GravarPaginasPdf(const std::vector<TPaginaPreparada>& paginas, QIODevice& destino,
                                       const TDocumentoPdf& documento) {
  // The first page's layout is read below, and front() on an empty vector is undefined. Printing
  // and preview return quietly in the same case.
  if (paginas.empty()) throw ERelatorioException("PDF sem páginas");
  QPdfWriter writer(&destino);
  writer.setTitle(QString::fromStdString(documento.titulo));
  writer.setCreator(QString::fromStdString(documento.criador));
  // Replaces the XMP packet Qt would generate itself; the keywords reach the PDF only through it.
  writer.setDocumentXmpMetadata(MontarXmp(documento));
  // Dots per inch, set before the painter begins because its coordinates depend on it: 210 mm come
  // to about 9921 dots.
  writer.setResolution(1200);
  // The first page opens when the painter begins, so its layout has to be in place by then.
  writer.setPageLayout(Layout(paginas.front()));
  auto progresso = Progresso(documento.mostrarProgresso, static_cast<int>(paginas.size()), QStringLiteral("Gerando PDF..."));
  QPainter painter;
  if (!painter.begin(&writer)) throw ERelatorioException("PDF não pode ser aberto para escrita");
  PintarTodas(
      painter, paginas,
      [&](const TPaginaPreparada& p) {
        // A new layout applies to the page opened next, so it must come right before newPage, with
        // no painting in between.
        if (!writer.pageLayout().isEquivalentTo(Layout(p))) writer.setPageLayout(Layout(p));
        writer.newPage();
      },
      progresso.get());
  // Ending the painter writes the closing part of the PDF, so the document is complete when the
  // caller commits.
  painter.end();
}

void TSaidaRelatorio::GravarPdf(TRelatorio& primeiro, QIODevice& destino, const TDocumentoPdf& documento) {
  GravarPaginasPdf(primeiro.PrepararCadeia(), destino, documento);
}

void TSaidaRelatorio::GravarPdf(TRelatorio& primeiro, const std::string& arquivo, const TDocumentoPdf& documento) {
  // The pages are prepared before the file is opened, so a report that fails here leaves the disk
  // untouched.
  const auto paginas = primeiro.PrepararCadeia();
  QSaveFile f(QString::fromStdString(arquivo));
  if (!f.open(QIODevice::WriteOnly))
    throw ERelatorioException("PDF " + arquivo + " não pode ser gravado: " + f.errorString().toStdString());
  // If this throws, f is destroyed uncommitted and its temporary file is discarded.
  GravarPaginasPdf(paginas, f, documento);
  // QSaveFile remembers earlier write errors, so a disk that filled up during painting is also
  // reported here.
  if (!f.commit()) throw ERelatorioException("PDF " + arquivo + " não pode ser gravado: " + f.errorString().toStdString());
}

bool TSaidaRelatorio::Imprimir(TRelatorio& primeiro) {
  const auto paginas = primeiro.PrepararCadeia();
  // Nothing to print counts as success, since false is kept for a cancelled dialog.
  if (paginas.empty()) return true;
  const TConfiguracaoImpressora& c = primeiro.impressao;
  QPrinter printer(QPrinter::HighResolution);
  if (!c.arquivoSaida.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(c.arquivoSaida));
  }
  // With copias at zero or below, the printer name and the duplex setting are skipped along with
  // the copy count, and the printer's own defaults hold.
  if (c.copias > 0) {
    const QString nome = QString::fromStdString(c.impressora);
    // Setting a printer name switches a QPrinter from PDF back to native output, so it is skipped
    // when an output file is given. A name the system does not know is ignored and the default
    // printer stays.
    if (c.arquivoSaida.empty() && !nome.isEmpty() && nome != printer.printerName() &&
        !QPrinterInfo::printerInfo(nome).isNull())
      printer.setPrinterName(nome);
    if (c.duplexDesligado) printer.setDuplex(QPrinter::DuplexNone);
    if (printer.copyCount() != c.copias) printer.setCopyCount(c.copias);
  }
  // Coordinates then start at the paper's corner instead of the printable area, matching the zero
  // margins of Layout.
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(primeiro.titulo));
  printer.setPageLayout(Layout(paginas.front()));
  // The dialog edits this same printer, so the user's choices override the settings above.
  // Cancelling returns before the painter begins, so no job is started.
  if (c.mostrarDialogo) {
    QPrintDialog dialogo(&printer);
    if (dialogo.exec() != QDialog::Accepted) return false;
  }
  auto progresso = Progresso(c.mostrarProgresso, static_cast<int>(paginas.size()), QStringLiteral("Imprimindo..."));
  QPainter painter;
  if (!painter.begin(&printer)) throw ERelatorioException("Impressora " + printer.printerName().toStdString() + " não pode ser aberta");
  PintarTodas(
      painter, paginas,
      [&](const TPaginaPreparada& p) {
        // A printer takes no new layout while printing: only a differing page asks for it.
        if (!printer.pageLayout().isEquivalentTo(Layout(p))) printer.setPageLayout(Layout(p));
        printer.newPage();
      },
      progresso.get());
  painter.end();
  return true;
}

void TSaidaRelatorio::Visualizar(TRelatorio& primeiro, const QString& titulo, const TDocumentoPdf& formatoSalvar) {
  const auto paginas = primeiro.PrepararCadeia();
  if (paginas.empty()) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(primeiro.titulo));
  printer.setPageLayout(Layout(paginas.front()));
  QPrintPreviewDialog dialogo(&printer);
  dialogo.setWindowTitle(titulo);
  // Runs for each repaint of the preview and again when the user prints from it, with the printer
  // to paint on as its argument. The pages are captured by reference, which holds because exec
  // below keeps this function's locals alive until the dialog closes.
  QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [&paginas](QPrinter* destino) {
    destino->setFullPage(true);
    QPainter painter;
    // Returns instead of throwing, because an exception must not travel through Qt's signal
    // delivery.
    if (!painter.begin(destino)) return;
    PintarTodas(
        painter, paginas,
        [&](const TPaginaPreparada& p) {
          if (!destino->pageLayout().isEquivalentTo(Layout(p))) destino->setPageLayout(Layout(p));
          destino->newPage();
        },
        nullptr);
  });
  if (auto* barra = dialogo.findChild<QToolBar*>()) {
    QAction* salvar = barra->addAction(QStringLiteral("Salvar PDF"));
    salvar->setObjectName(QStringLiteral("acaoSalvarPdf"));
    salvar->setShortcut(QKeySequence::Save);
    salvar->setToolTip(QStringLiteral("Salvar PDF (Ctrl+S)"));
    // The preview's tool buttons take no focus of their own: Tab passes them,
    // and a clerk without a mouse could neither print nor save. They join the
    // Tab order (the focused one outlined), and Space or Enter presses them.
    for (QToolButton* botao : barra->findChildren<QToolButton*>())
      if (botao->focusPolicy() == Qt::NoFocus) botao->setFocusPolicy(Qt::TabFocus);
    QObject::connect(salvar, &QAction::triggered, &dialogo, [&]() {
      // Without a proposed file, the data folder's PDF folder.
      QString proposto = QString::fromStdString(formatoSalvar.sugerido);
      if (!proposto.isEmpty()) {
        std::error_code erro;
        // The error_code overload does not throw. A folder that could not be made is passed over
        // here, and the file dialog still opens.
        std::filesystem::create_directories(std::filesystem::path(formatoSalvar.sugerido).parent_path(), erro);
      } else {
        proposto = QString::fromStdString(platform::files::PastaDeDialogo("pdf").string());
      }
      const QString arquivo = QFileDialog::getSaveFileName(&dialogo, QStringLiteral("Salvar PDF"), proposto,
                                                           QStringLiteral("PDF (*.pdf)"));
      if (arquivo.isEmpty()) return;
      QSaveFile f(arquivo);
      // Every std::exception is caught inside the slot and shown as a message; the preview stays
      // open, so the user can try another file.
      try {
        if (!f.open(QIODevice::WriteOnly)) throw ERelatorioException(f.errorString().toStdString());
        GravarPaginasPdf(paginas, f, formatoSalvar);
        if (!f.commit()) throw ERelatorioException(f.errorString().toStdString());
      } catch (const std::exception& e) {
        QMessageBox::critical(&dialogo, QStringLiteral("Salvar PDF"),
                              QStringLiteral("PDF não foi gravado: ") + QString::fromStdString(e.what()));
      }
    });
  }
  // Maximized: the page is read at its largest, and the toolbar shows every
  // button (a narrower window folds the last ones, "Salvar PDF" among them,
  // into a menu Tab never reaches).
  dialogo.setWindowState(dialogo.windowState() | Qt::WindowMaximized);
  dialogo.exec();
}

}  // namespace platform::report
