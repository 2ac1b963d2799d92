/*
 * Shows the errors and warnings of a check and lets the user go on or go back. The two list
 * widgets are the only state: CarregarResultado fills them, AtualizarCabecalho derives the header,
 * the visible boxes and the button text from their counts, and btnTransmitirClick counts the
 * errors again before it closes. The caller learns the choice from the dialog's result alone.
 */
#include "cte/management/forms/TFValidacaoCTe.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <tuple>

#include "app/shell/TShell.h"
#include "cte/management/forms/TDelegadoLinhaValidacao.h"
#include "ui_TFValidacaoCTe.h"

namespace cte::gestao {

namespace {

// DejaVu Sans carries the check, cross and warning signs the header and the
// lines draw.
const QString kFonte = QStringLiteral("DejaVu Sans");
const QColor kCorErro(207, 59, 59);
const QColor kCorAviso(224, 129, 30);
const QColor kCorOk(54, 128, 56);
const QColor kCabErros(191, 61, 60);
const QColor kCabAvisos(32, 144, 225);
const QColor kRodape(243, 249, 250);
const QString kSimboloErro = QStringLiteral("✕");
const QString kSimboloAviso = QStringLiteral("⚠");

// The size is in pixels, not points, so it does not grow with the screen's DPI.
QFont Fonte(int px, bool negrito = false) {
  QFont f(kFonte);
  f.setPixelSize(px);
  f.setBold(negrito);
  return f;
}

// Works on a copy of the widget's palette, so its other colours are kept.
void Cor(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

// Cleared first, so a second load replaces the lines instead of adding to them.
void Preencher(QListWidget* lista, const std::vector<std::string>& linhas) {
  lista->clear();
  for (const auto& l : linhas) lista->addItem(QString::fromStdString(l));
}

}  // namespace

TFValidacaoCTe::TFValidacaoCTe(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFValidacaoCTe>()) {
  ui_->setupUi(this);
  setFont(Fonte(12));
  ui_->lblIcone->setFont(Fonte(45));
  ui_->lblTitulo->setFont(Fonte(19, true));
  ui_->lblStatus->setFont(Fonte(12, true));
  ui_->lblErrosCab->setFont(Fonte(12, true));
  ui_->lblAvisosCab->setFont(Fonte(12, true));
  Cor(ui_->lblErrosCab, kCabErros);
  Cor(ui_->lblAvisosCab, kCabAvisos);
  QPalette rodape = ui_->pnlRodape->palette();
  rodape.setColor(QPalette::Window, kRodape);
  ui_->pnlRodape->setPalette(rodape);

  // Both lists get the same set-up and differ only in the sign and colour their delegate draws.
  for (auto [lista, simbolo, cor] : {std::tuple{ui_->lbErros, kSimboloErro, kCorErro},
                                     std::tuple{ui_->lbAvisos, kSimboloAviso, kCorAviso}}) {
    // A view does not take ownership of its delegate; the list passed as parent is what deletes
    // it.
    lista->setItemDelegate(new TDelegadoLinhaValidacao(simbolo, cor, lista));
    lista->setWordWrap(true);
    // Wrapped messages differ in height, so each item must be measured by itself. Adjust, set
    // next, lays them out again when the list changes width.
    lista->setUniformItemSizes(false);
    lista->setResizeMode(QListView::Adjust);
    lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  }

  connect(ui_->btnTransmitir, &QPushButton::clicked, this, [this] { btnTransmitirClick(); });
  connect(ui_->btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

  // Centred on the area the desktop leaves free of task bars. Without a screen the pointer is null
  // and the position stays as it was.
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    r.moveCenter(tela->availableGeometry().center());
    move(r.topLeft());
  }
  // Both lists are still empty here, so the dialog starts in the "Tudo OK" state until a result is
  // loaded.
  AtualizarCabecalho();
}

TFValidacaoCTe::~TFValidacaoCTe() = default;

void TFValidacaoCTe::CarregarResultado(const std::vector<std::string>& Erros, const std::vector<std::string>& Avisos) {
  Preencher(ui_->lbErros, Erros);
  Preencher(ui_->lbAvisos, Avisos);
  AtualizarCabecalho();
}

// Errors outrank warnings: with 2 errors and 3 warnings both boxes show, but the header is red and
// speaks of the 2 errors only. Warnings set the header only when there are no errors.
void TFValidacaoCTe::AtualizarCabecalho() {
  const int erros = ui_->lbErros->count();
  const int avisos = ui_->lbAvisos->count();
  ui_->pnlErrosBox->setVisible(erros > 0);
  ui_->pnlAvisosBox->setVisible(avisos > 0);
  ui_->btnTransmitir->setEnabled(true);
  // Only the error branch sets a tip, so it is emptied first; otherwise a later result without
  // errors would keep the old one.
  ui_->btnTransmitir->setToolTip(QString());
  QColor cor;
  if (erros > 0) {
    cor = kCorErro;
    ui_->lblIcone->setText(kSimboloErro);
    ui_->lblStatus->setText(QStringLiteral("%1 erro(s) bloqueando a transmissão").arg(erros));
    ui_->btnTransmitir->setText(QStringLiteral("Transmitir mesmo com erros"));
    ui_->btnTransmitir->setToolTip(QStringLiteral("A SEFAZ provavelmente vai rejeitar - confirmaremos antes"));
  } else if (avisos > 0) {
    cor = kCorAviso;
    ui_->lblIcone->setText(kSimboloAviso);
    ui_->lblStatus->setText(QStringLiteral("OK com %1 aviso(s) - revise antes de transmitir").arg(avisos));
    ui_->btnTransmitir->setText(QStringLiteral("Transmitir mesmo assim"));
  } else {
    cor = kCorOk;
    ui_->lblIcone->setText(QStringLiteral("✓"));
    ui_->lblStatus->setText(QStringLiteral("Tudo OK - CT-e pronto para transmissão"));
    ui_->btnTransmitir->setText(QStringLiteral("Transmitir"));
  }
  Cor(ui_->lblIcone, cor);
  Cor(ui_->lblStatus, cor);
}

void TFValidacaoCTe::btnTransmitirClick() {
  const int erros = ui_->lbErros->count();
  // A "no" returns without closing, so the user is back at the lists. Warnings alone ask nothing.
  if (erros > 0) {
    const std::string pergunta = "Existem " + std::to_string(erros) +
                                 " erro(s) detectados. A SEFAZ provavelmente vai REJEITAR a transmissão.\r\n\r\n"
                                 "Tem certeza que deseja tentar transmitir mesmo assim?";
    if (!app::TShell::Alerta().Alerta(pergunta, app::TTipoAlerta::TASimNao)) return;
  }
  accept();
}

void TFValidacaoCTe::btnCancelarClick() { reject(); }

}  // namespace cte::gestao
