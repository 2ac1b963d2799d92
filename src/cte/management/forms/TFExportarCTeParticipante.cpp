/*
 * Asks for a participant and an optional period and exports that participant's transmitted CT-e to
 * a folder the user picks. Executar creates the form, runs it modally and destroys it. Confirming
 * validates the fields, copies them to the export object, opens its query and, only if that finds
 * something, asks for the folder and starts the export. Everything the user is told goes through
 * one alert helper, and the form stays open afterwards for another export.
 */
#include "cte/management/forms/TFExportarCTeParticipante.h"

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <climits>

#include "app/kit/TDBDateEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TEnterTabC.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "cte/management/core/TExportacaoCTeParticipante.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/files/Pastas.h"
#include "ui_TFExportarCTeParticipante.h"

namespace cte::gestao::telas {

// Both routines are supplied from outside and may be left empty; each is tested before use, so
// without them the list is not filled and the search button does nothing.
std::function<void(app::kit::TDBLookupComboBoxC&)> TFExportarCTeParticipante::ListaParticipante;
std::function<long long(app::kit::TDBLookupComboBoxC&)> TFExportarCTeParticipante::PesquisaParticipante;

namespace {

// The one open form, as the menu entry opens it.
TFExportarCTeParticipante* FExportarCTeParticipante = nullptr;

void Mensagem(const std::string& texto) { (void)app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TAPressioneESC); }

}  // namespace

TFExportarCTeParticipante::TFExportarCTeParticipante(QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TFExportarCTeParticipante>()),
      exportacao_(std::make_unique<TExportacaoCTeParticipante>()) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  QPalette cinza = ui_->lblPeriodo->palette();
  cinza.setColor(QPalette::WindowText, QColor(110, 110, 110));
  ui_->lblPeriodo->setPalette(cinza);
  new app::kit::TEnterTabC(this);
  // Keyboard preview: the keys work wherever the focus is.
  auto* f9 = new QShortcut(QKeySequence(Qt::Key_F9), this);
  // The keys go through click(), which ignores a disabled button, so F9 cannot start a second
  // export while the form is disabled.
  connect(f9, &QShortcut::activated, ui_->BtnConfirmar, &QPushButton::click);
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, ui_->BtnCancelar, &QPushButton::click);
  connect(ui_->btnPesquisaParticipante, &QToolButton::clicked, this, [this] { btnPesquisaParticipanteClick(); });
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
  if (const QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    // Centred on the area the desktop leaves free, without the taskbar. With no primary screen the
    // position is left to Qt.
    r.moveCenter(tela->availableGeometry().center());
    move(r.topLeft());
  }
}

TFExportarCTeParticipante::~TFExportarCTeParticipante() = default;

void TFExportarCTeParticipante::Executar() {
  // Declared before the form is created, so its destructor deletes the form and clears the pointer
  // on every way out, including an exception from the hook or the dialog. Deleting a null pointer
  // is harmless if creation itself fails.
  struct Limpar {
    ~Limpar() {
      delete FExportarCTeParticipante;
      FExportarCTeParticipante = nullptr;
    }
  } limpar;
  FExportarCTeParticipante = new TFExportarCTeParticipante(QApplication::activeWindow());
  if (TFuncoesModuloCTE::aoCriarJanela) TFuncoesModuloCTE::aoCriarJanela(*FExportarCTeParticipante);
  FExportarCTeParticipante->exec();
}

void TFExportarCTeParticipante::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A show event comes again whenever the window is hidden and shown, or restored. Loading only
  // the first time avoids refilling the list over the participant already chosen.
  if (mostrado_) return;
  mostrado_ = true;
  FormShow();
}

void TFExportarCTeParticipante::FormShow() {
  if (ListaParticipante) ListaParticipante(*ui_->dblParticipante);
  ui_->dblParticipante->setFocus();
}

void TFExportarCTeParticipante::btnPesquisaParticipanteClick() {
  if (PesquisaParticipante) (void)PesquisaParticipante(*ui_->dblParticipante);
}

void TFExportarCTeParticipante::BtnCancelarClick() { reject(); }

int32_t TFExportarCTeParticipante::CodigoParticipante() const {
  bool ok = false;
  const long long codigo = ui_->dblParticipante->KeyValue().toLongLong(&ok);
  // Returns 0 for no key, text that is not a number, zero, a negative or a code too large for 32
  // bits. The range is tested before the cast, so 3000000000 gives 0 and not a wrapped number.
  return ok && codigo > 0 && codigo <= INT32_MAX ? static_cast<int32_t>(codigo) : 0;
}

bool TFExportarCTeParticipante::DataVazia(const app::kit::TDBDateEditC& data) {
  // The slashes are removed first, so a box showing only "  /  /    " counts as empty.
  return data.text().remove('/').trimmed().isEmpty();
}

std::optional<vx::TDate> TFExportarCTeParticipante::Data(const app::kit::TDBDateEditC& data) {
  if (DataVazia(data)) return std::nullopt;
  const QDate d = QDate::fromString(data.text(), "dd/MM/yyyy");
  // An empty box and an impossible date both give no value, so a caller that must tell them apart
  // uses DataVazia first.
  if (!d.isValid()) return std::nullopt;
  return vx::TDate::Encode(d.year(), d.month(), d.day());
}

bool TFExportarCTeParticipante::SemPeriodo() const { return DataVazia(*ui_->dtInicial) && DataVazia(*ui_->dtFinal); }

bool TFExportarCTeParticipante::ValidarCampos() {
  // Gives the message, puts the focus on the control at fault and returns false, so each check can
  // end the validation in one statement.
  const auto falha = [](QWidget* controle, const char* texto) {
    Mensagem(texto);
    controle->setFocus();
    return false;
  };
  if (CodigoParticipante() <= 0) return falha(ui_->dblParticipante, "Selecione o participante.");
  // Either date may be missing, and so may both; only a box with something in it is checked.
  const bool comInicio = !DataVazia(*ui_->dtInicial), comFim = !DataVazia(*ui_->dtFinal);
  if (comInicio && !app::TUteis::ValidaData(ui_->dtInicial->text().toStdString()))
    return falha(ui_->dtInicial, "Data inicial inválida.");
  if (comFim && !app::TUteis::ValidaData(ui_->dtFinal->text().toStdString()))
    return falha(ui_->dtFinal, "Data final inválida.");
  // Data() is dereferenced here, which is why this comes after both dates were checked. The same
  // day in both boxes passes, giving a period of one day.
  if (comInicio && comFim && Data(*ui_->dtInicial)->value > Data(*ui_->dtFinal)->value)
    return falha(ui_->dtInicial, "A data inicial é maior que a data final.");
  return true;
}

std::string TFExportarCTeParticipante::EscolherPasta() {
  // Starts in the exports' own folder of the data folder.
  QFileDialog dialogo(this, "Pasta onde os arquivos serão salvos",
                      QString::fromStdString(platform::files::PastaDeDialogo(kPastaExportacao).string()));
  dialogo.setObjectName("dlgPasta");
  dialogo.setFileMode(QFileDialog::Directory);
  dialogo.setOption(QFileDialog::ShowDirsOnly);
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setLabelText(QFileDialog::Accept, "Selecionar");
  if (TFuncoesModuloCTE::aoCriarJanela) TFuncoesModuloCTE::aoCriarJanela(dialogo);
  // An empty path means the user cancelled, and the caller then stops without a message.
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
  return dialogo.selectedFiles().front().toStdString();
}

void TFExportarCTeParticipante::BtnConfirmarClick() {
  if (!ValidarCampos()) return;
  std::string resumo;
  try {
    auto& e = *exportacao_;
    // The export object keeps these between calls, so all of them are set again on each
    // confirmation before the query is opened; a cleared date replaces the earlier one with no
    // value.
    e.CodigoParticipante = CodigoParticipante();
    e.NomeParticipante = ui_->dblParticipante->currentText().toStdString();
    e.DataInicial = Data(*ui_->dtInicial);
    e.DataFinal = Data(*ui_->dtFinal);
    e.IncluirEventoCancelamento = ui_->chkEventoCancelamento->isChecked();
    // The query comes before the folder dialog, so the user is not asked for a folder when there
    // is nothing to export.
    if (e.AbrirConsulta() == 0) {
      Mensagem(SemPeriodo() ? "Nenhum CT-e transmitido encontrado para este participante."
                            : "Nenhum CT-e transmitido encontrado para este participante no período informado.");
      return;
    }
    const std::string pasta = EscolherPasta();
    if (pasta.empty()) return;
    // Disabled while it runs: pending messages are processed between CT-e, and
    // nothing on the form may start meanwhile.
    setEnabled(false);
    // The form must be enabled again before the error goes on to the outer handler; otherwise the
    // user would be left with a form that cannot be used or closed by its buttons.
    try {
      resumo = e.Exportar(pasta);
    } catch (...) {
      setEnabled(true);
      throw;
    }
    setEnabled(true);
  } catch (const std::exception& x) {
    Mensagem(app::TErroBanco::Texto(x));
    return;
  }
  // Reached only after a completed export, with the form enabled again, so the summary is not
  // mistaken for the result of a cancelled or failed one.
  Mensagem(resumo);
}

}  // namespace cte::gestao::telas
