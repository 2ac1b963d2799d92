/*
 * Edits the issuing company's row in the main connection's shared TabEmitente through controls
 * bound to one data source. ChamaEmitente reopens the dataset and puts it in edit before the form
 * exists. While the form is open, leaving a telephone or document control writes its text to the
 * field, formats or checks it there and reads it back. Confirmar runs the checks, posts, applies
 * and reopens; Cancelar discards. Both end in Fechar, the one way past closeEvent, and an
 * exception in either is logged and leaves the form open.
 */
#include "app/TFEmitente.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <exception>

#include "app/forms/TVerificaFormulario.h"
#include "app/kit/IControleDados.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TEnterTabC.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/DataField.h"
#include "platform/fiscal/ValidadorDocumento.h"
#include "ui_TFEmitente.h"

namespace app {

std::function<void(kit::TDBLookupComboBoxC&)> TFEmitente::ListaCidade;
std::function<void(kit::TDBLookupComboBoxC&)> TFEmitente::ListaRegimeTributario;
std::function<void(kit::TDBLookupComboBoxC&)> TFEmitente::PesquisaCidade;
std::function<void(kit::TDBLookupComboBoxC&)> TFEmitente::PesquisaRegimeTributario;
std::function<bool(platform::dataset::DataField&)> TFEmitente::ValidaDocumentoCampo;

TFEmitente::TFEmitente(QWidget* parent)
    : QDialog(parent), DSTabEmitente(new kit::TDataSource(this)), ui_(std::make_unique<Ui::TFEmitente>()) {
  ui_->setupUi(this);
  setObjectName("TFEmitente");
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  DSTabEmitente->setObjectName("DSTabEmitente");
  enterTab_ = new kit::TEnterTabC(this);
  enterTab_->SetEnterAsTab(true);
  DSTabEmitente->SetDataSet(&TConexaoPrincipal::Instancia().TabEmitente());
  // The required flags were set before the labels became their controls'
  // buddies; set again, they mark their captions.
  kit::IControleDados::LigarTodos(*this, DSTabEmitente);
  for (auto* c : findChildren<kit::TDBEditC*>()) c->set_01Obrigatorio(c->Obrigatorio());
  for (auto* c : findChildren<kit::TDBLookupComboBoxC*>()) c->set_01Obrigatorio(c->Obrigatorio());
  // These five are watched for losing focus: DBEditC8, DBEditC9 and DBEditC10 as telephones,
  // DBEditC14 and DBEditC19 as documents. eventFilter tells them apart, so a control added here is
  // treated as a telephone unless it is named there too.
  for (auto* c : {ui_->DBEditC8, ui_->DBEditC9, ui_->DBEditC10, ui_->DBEditC14, ui_->DBEditC19})
    c->installEventFilter(this);
  // The searches belong to the city and regime registers; the program hands them over at start.
  connect(ui_->btnPesquisaCidade, &QAbstractButton::clicked, this, [this] {
    // The hook is tested at the click, not when the button is connected, so an empty one makes the
    // button do nothing.
    if (PesquisaCidade) PesquisaCidade(*ui_->DBLookupComboBoxC1);
  });
  connect(ui_->btnPesquisaRegimeTributario, &QAbstractButton::clicked, this, [this] {
    if (PesquisaRegimeTributario) PesquisaRegimeTributario(*ui_->DBLookupComboBoxC2);
  });
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
  connect(ui_->BtnSuporte, &QPushButton::clicked, this, [this] { BtnSuporteClick(); });
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
TFEmitente::~TFEmitente() = default;

void TFEmitente::ChamaEmitente() {
  try {
    auto& tab = TConexaoPrincipal::Instancia().TabEmitente();
    // Read anew, as every edit window reads its row when it opens: the row the
    // company was opened with may have been changed by another station since,
    // and a save refuses to write over what this window never saw.
    tab.Close();
    tab.Open();
    // The form expects a dataset already in edit: a company without a row gets a new one,
    // otherwise the existing row is edited.
    if (tab.IsEmpty()) tab.Append();
    else if (!tab.Editing()) tab.Edit();
    // The form lives on the stack and exec returns only once it is finished, so it is destroyed
    // before the memory is trimmed below.
    TFEmitente formulario(QApplication::activeWindow());
    formulario.exec();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Emitente", "Emitente", "ChamaEmitente", e, true, false);
  }
  TProjeto::LiberaMemoria();
}

void TFEmitente::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window. Running FormShow for them would refill the lists and pull the focus back to the first
  // field.
  if (!e->spontaneous()) FormShow();
}

void TFEmitente::FormShow() {
  if (ListaCidade) ListaCidade(*ui_->DBLookupComboBoxC1);
  if (ListaRegimeTributario) ListaRegimeTributario(*ui_->DBLookupComboBoxC2);
  // Comes after the lists are filled, so that each combo shows its field's value against the new
  // list.
  for (auto* c : findChildren<kit::TDBLookupComboBoxC*>()) c->LerDoCampo();
  ui_->DBEditC1->setFocus();
}

bool TFEmitente::eventFilter(QObject* alvo, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    auto* controle = qobject_cast<kit::TDBEditC*>(alvo);
    // The cast gives null for anything but a TDBEditC, and the second branch tests for that before
    // using the pointer.
    if (controle == ui_->DBEditC14 || controle == ui_->DBEditC19) ValidaDocumentoAoSair(*controle);
    else if (controle != nullptr) FormataTelefoneAoSair(*controle);
  }
  // The focus event is passed on, not consumed, because the control still has its own work to do
  // when it is left.
  return QDialog::eventFilter(alvo, e);
}

void TFEmitente::FormataTelefoneAoSair(kit::TDBEditC& controle) {
  // The text reaches the field first, then the field is formatted.
  if (!controle.GravarNoCampo()) return;
  if (auto* campo = controle.Campo()) TUteis::FormataTelefone(*campo);
  // The formatting changed the field, not the control, so the text on screen has to be read back.
  controle.LerDoCampo();
}

void TFEmitente::ValidaDocumentoAoSair(kit::TDBEditC& controle) {
  // When the text does not reach the field, stopping here keeps what was typed; reading the field
  // back would overwrite it.
  if (!controle.GravarNoCampo()) return;
  auto* campo = controle.Campo();
  if (campo == nullptr) return;
  // An optional document left empty is not a wrong one.
  if (!controle.Obrigatorio() && TUteis::Trim(campo->AsString()).empty()) return;
  // The result is not needed: the focus has already moved, and the control shows the field's
  // content again whether the document was valid or not.
  if (ValidaDocumentoCampo) (void)ValidaDocumentoCampo(*campo);
  controle.LerDoCampo();
}

namespace {

// Digits and the punctuation of the field's mask, nothing else.
bool SoDigitosEMascara(const QString& texto, const QString& mascara) {
  // Empty text passes, which is what lets a blank telephone through. With the mask "() -.", "(11)
  // 5555-0000" passes and "5555 r.2" fails on the letter.
  for (QChar c : texto)
    if (!(c >= '0' && c <= '9') && !mascara.contains(c)) return false;
  return true;
}

int Digitos(const QString& texto) {
  int n = 0;
  // Counts ASCII digits only, so punctuation does not matter: "01310-100" gives 8.
  for (QChar c : texto) n += c >= '0' && c <= '9' ? 1 : 0;
  return n;
}

}  // namespace

// Keeps only the first failure. Each later check runs only while falha holds no control, so the
// user gets one message and the focus goes to the field it names.
bool TFEmitente::VerificaValores() {
  std::pair<kit::TDBEditC*, std::string> falha{nullptr, {}};
  const QString cep = ui_->DBEditC7->text().trimmed();
  // The CEP is demanded whatever the control's required flag says: empty text has 0 digits and
  // fails, as does "01310-10" with 7.
  if (!SoDigitosEMascara(cep, QStringLiteral("-.")) || Digitos(cep) != 8)
    falha = {ui_->DBEditC7, "informe os 8 dígitos (00000-000)"};
  for (auto* telefone : {ui_->DBEditC8, ui_->DBEditC9, ui_->DBEditC10}) {
    if (falha.first == nullptr && !SoDigitosEMascara(telefone->text().trimmed(), QStringLiteral("() -.")))
      falha = {telefone, "somente números"};
  }
  const std::string ie = ui_->DBEditC15->text().trimmed().toStdString();
  // A person's CPF goes with an RG in the same field, which has no check.
  const bool pessoa = Digitos(ui_->DBEditC14->text()) == 11;
  if (falha.first == nullptr && !ie.empty() && !pessoa) {
    // An empty result means the registration was accepted; otherwise the text returned becomes the
    // message.
    const std::string erro = platform::fiscal::ValidarInscricaoEstadual(ie, UFDaCidade());
    if (!erro.empty()) falha = {ui_->DBEditC15, erro};
  }
  if (falha.first == nullptr) return true;
  (void)TShell::Alerta().Alerta(falha.first->Rotulo().toStdString() + ": " + falha.second, TTipoAlerta::TAPressioneESC);
  falha.first->setFocus();
  return false;
}

std::string TFEmitente::UFDaCidade() const {
  // The state is a column of the combo's list, not of the company's row, so it follows the city
  // chosen on screen.
  const platform::dataset::DataField* uf = ui_->DBLookupComboBoxC1->CampoDaLista(QStringLiteral("uf"));
  return uf == nullptr ? std::string() : TUteis::Trim(uf->AsString());
}

void TFEmitente::BtnConfirmarClick() {
  // F9 clicks the button without moving the focus, so the control being typed in must be left
  // before its value is checked and posted.
  forms::TVerificaFormulario::SairDoControle(*this);
  if (!forms::TVerificaFormulario::VerificaCamposObrigatorios(*this)) return;
  if (!VerificaValores()) return;
  try {
    auto& tab = TConexaoPrincipal::Instancia().TabEmitente();
    if (tab.Editing()) tab.Post();
    // Also a change kept from an attempt that failed to save.
    if (tab.UpdatesPending()) tab.ApplyUpdates();
    // Reopening replaces the shared dataset's row with the one the database now holds.
    tab.Close();
    tab.Open();
    (void)TShell::Alerta().Alerta("Operação realizada com sucesso!", TTipoAlerta::TAPressioneESC);
    Fechar(QDialog::Accepted);
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Emitente", "Emitente", "GravarEmitente", e, true, false);
  }
}

void TFEmitente::BtnCancelarClick() {
  forms::TVerificaFormulario::SairDoControle(*this);
  try {
    auto& tab = TConexaoPrincipal::Instancia().TabEmitente();
    // Cancel drops the edit in progress; CancelUpdates also drops a change that was posted by an
    // earlier Confirmar but failed to save. Without the second, that change would stay pending in
    // the shared dataset.
    if (tab.Editing()) tab.Cancel();
    tab.CancelUpdates();
    (void)TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
    Fechar(QDialog::Rejected);
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Emitente", "Emitente", "FecharEmitente", e, true, false);
  }
}

void TFEmitente::BtnSuporteClick() {
  forms::TVerificaFormulario::SairDoControle(*this);
  TProjeto::ChamaSuporte();
}

void TFEmitente::Fechar(int resultado) {
  // Set before done, so that a close event arriving while the dialog finishes is accepted.
  fechando_ = true;
  done(resultado);
}

void TFEmitente::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    // The keys click the buttons instead of calling the handlers, so a disabled button also
    // disables its key.
    case Qt::Key_F9: ui_->BtnConfirmar->click(); return;
    case Qt::Key_F10: ui_->BtnCancelar->click(); return;
    case Qt::Key_F7: ui_->BtnSuporte->click(); return;
    // The row is left only through Confirmar or Cancelar.
    case Qt::Key_Escape: return;
    default: QDialog::keyPressEvent(e);
  }
}

void TFEmitente::closeEvent(QCloseEvent* e) {
  // Refuses closing by other means, such as Alt+F4, which would leave the shared dataset in edit.
  if (fechando_) e->accept();
  else e->ignore();
}

}  // namespace app
