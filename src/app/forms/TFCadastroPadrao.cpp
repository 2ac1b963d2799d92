/*
 * Keeps an edit window in step with the dataset behind DSTabela. Its estadoAlterado signal reaches
 * DSTabelaStateChange, which sets the buttons and recomputes navigation. Clicks and function keys
 * meet in the same virtual handlers, which make the focused control give up its text before they
 * act. Navigation moves ListaChamada, then reloads the edit query from the row it lands on. Both
 * datasets come from outside and may be null, so they are tested before use.
 */
#include "app/forms/TFCadastroPadrao.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <exception>

#include "app/forms/TConsultaFormulario.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/IControleDados.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TPrimeiroCampo.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "platform/dataset/DataSet.h"
#include "ui_TFCadastroPadrao.h"

namespace app::forms {

namespace ds = platform::dataset;

namespace {
// Gives the log entries of this window one common form name, so that only the routine's name
// varies between them.
void Log(const char* rotina, const std::exception& e) { TLogErro::GravaLog("FCadastroPadrao", "", rotina, e, true, false); }
}  // namespace

TFCadastroPadrao::TFCadastroPadrao(QWidget* parent)
    : QDialog(parent), DSTabela(new kit::TDataSource(this)), ui_(std::make_unique<Ui::TFCadastroPadrao>()) {
  ui_->setupUi(this);
  DSTabela->setObjectName("DSTabela");
  // No close button: the window is left through its buttons.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  EnterTabC1 = new kit::TEnterTabC(this);
  EnterTabC1->setObjectName("EnterTabC1");
  EnterTabC1->SetEnterAsTab(true);
  // The lambdas call virtual handlers, and the call is resolved at click time, so a descendant's
  // override runs although the connection is made in the base constructor.
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
  connect(ui_->BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
  connect(ui_->BtnSuporte, &QPushButton::clicked, this, [this] { BtnSuporteClick(); });
  connect(ui_->BtnPrimeiro, &QPushButton::clicked, this, [this] { BtnPrimeiroClick(); });
  connect(ui_->BtnAnterior, &QPushButton::clicked, this, [this] { BtnAnteriorClick(); });
  connect(ui_->BtnProximo, &QPushButton::clicked, this, [this] { BtnProximoClick(); });
  connect(ui_->BtnUltimo, &QPushButton::clicked, this, [this] { BtnUltimoClick(); });
  connect(DSTabela, &kit::TDataSource::estadoAlterado, this, [this] { DSTabelaStateChange(); });
}

TFCadastroPadrao::~TFCadastroPadrao() = default;

// The panel goes in before LigarControles because binding looks through the form's controls; those
// added later stay unbound until LigarControles is called again. PainelSuperior must already have
// a layout.
void TFCadastroPadrao::DefinirPainel(QWidget* painel) {
  ui_->PainelSuperior->layout()->addWidget(painel);
  LigarControles();
}

void TFCadastroPadrao::LigarControles() {
  kit::IControleDados::LigarTodos(*this, DSTabela);
}

void TFCadastroPadrao::BtnConfirmarClick() { TVerificaFormulario::SairDoControle(*this); }
void TFCadastroPadrao::BtnCancelarClick() { TVerificaFormulario::AbandonarControle(*this); }

// Closes with Rejected and neither saves nor cancels. DSTabelaStateChange hides this button while
// the dataset is being edited, so a click arrives outside an edit.
void TFCadastroPadrao::BtnSairClick() {
  TVerificaFormulario::SairDoControle(*this);
  done(QDialog::Rejected);
}

void TFCadastroPadrao::BtnSuporteClick() {
  TVerificaFormulario::SairDoControle(*this);
  TProjeto::ChamaSuporte();
}

void TFCadastroPadrao::BtnPrimeiroClick() {
  TVerificaFormulario::SairDoControle(*this);
  NavegacaoPrimeiro();
}
void TFCadastroPadrao::BtnAnteriorClick() {
  TVerificaFormulario::SairDoControle(*this);
  NavegacaoAnterior();
}
void TFCadastroPadrao::BtnProximoClick() {
  TVerificaFormulario::SairDoControle(*this);
  NavegacaoProximo();
}
void TFCadastroPadrao::BtnUltimoClick() {
  TVerificaFormulario::SairDoControle(*this);
  NavegacaoUltimo();
}

// Outside an edit, or with no dataset, Cancelar is hidden, Sair shown and Confirmar disabled;
// during an edit it is the reverse. FormShow also calls this directly, since the dataset may have
// reached its state before the window appeared.
void TFCadastroPadrao::DSTabelaStateChange() {
  try {
    ds::DataSet* d = DSTabela->DataSet();
    const bool editando = d != nullptr && d->Editing();
    // A button's state is written only when it differs.
    if (ui_->BtnCancelar->isVisibleTo(this) != editando) ui_->BtnCancelar->setVisible(editando);
    // Sair wants the opposite of editando, so equality is what calls for a change: visible while
    // editing means hide. isVisibleTo is used because isVisible would be false for the children of
    // a window not yet shown.
    if (ui_->BtnSair->isVisibleTo(this) == editando) ui_->BtnSair->setVisible(!editando);
    if (ui_->BtnConfirmar->isEnabled() != editando) ui_->BtnConfirmar->setEnabled(editando);
    // A row being inserted has no place in the list yet, so navigation is off. In a plain edit the
    // buttons still follow the list position, and Navegar itself refuses to move.
    if (d != nullptr && d->state() == ds::DataSet::State::Insert) NavegacaoDesabilitar();
    else NavegacaoHabilitar();
  } catch (const std::exception& e) {
    Log("DSTabelaStateChange", e);
  }
}

void TFCadastroPadrao::FormShow() {
  try {
    DSTabelaStateChange();
    TVerificaFormulario::HabilitaHint(*this);
  } catch (const std::exception& e) {
    Log("FormShow", e);
  }
}

void TFCadastroPadrao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous events come from the window system, for instance on restoring a minimised window;
  // running the start-up steps again would pull the focus away from the field in use.
  if (e->spontaneous()) return;
  FormShow();
  // After every step of the descendant's show, which enables and hides fields:
  // the register's panel comes after the form's buttons in the focus chain, and
  // a button focused first would take the clerk's Enter as Confirmar.
  kit::TPrimeiroCampo::Focar(*this, [this](QWidget& campo) { return !CampoInicial(campo); });
}

// Accepts every field. showEvent passes the negated answer to Focar as the test for fields to
// skip, so with this version none is skipped.
bool TFCadastroPadrao::CampoInicial(QWidget&) { return true; }

// Changes visibility only; whether the buttons are enabled stays with NavegacaoHabilitar and
// NavegacaoDesabilitar.
void TFCadastroPadrao::HabilitaBotoesNavegacao(bool mostrar) {
  for (QPushButton* b : {ui_->BtnPrimeiro, ui_->BtnAnterior, ui_->BtnProximo, ui_->BtnUltimo}) b->setVisible(mostrar);
}

// Record numbers count from 1. At row 1 of 5 only Proximo and Ultimo are enabled, at row 5 of 5
// only Primeiro and Anterior, and at row 1 of 1 none. A missing or closed list disables all four.
void TFCadastroPadrao::NavegacaoHabilitar() {
  try {
    const bool lista = ListaChamada != nullptr && ListaChamada->Active();
    const int rec = lista ? ListaChamada->RecNo() : 0;
    const int total = lista ? ListaChamada->RecordCount() : 0;
    ui_->BtnPrimeiro->setEnabled(lista && rec != 1);
    ui_->BtnAnterior->setEnabled(lista && rec != 1);
    ui_->BtnUltimo->setEnabled(lista && rec != total);
    ui_->BtnProximo->setEnabled(lista && rec != total);
  } catch (const std::exception& e) {
    Log("NavegacaoHabilitar", e);
  }
}

void TFCadastroPadrao::NavegacaoDesabilitar() {
  for (QPushButton* b : {ui_->BtnPrimeiro, ui_->BtnAnterior, ui_->BtnProximo, ui_->BtnUltimo}) b->setEnabled(false);
}

// Shared body of the four moves: mover is the DataSet method to run on the list, rotina the name
// logged if something throws.
void TFCadastroPadrao::Navegar(void (ds::DataSet::*mover)(), const char* rotina) {
  try {
    ds::DataSet* d = DSTabela->DataSet();
    // A move during an edit is refused, because reloading the edit query would drop the pending
    // change.
    if (d == nullptr || d->Editing() || ListaChamada == nullptr) return;
    (ListaChamada->*mover)();
    // Must follow the move, as the parameters are taken from the list's current row. The buttons
    // are recomputed last, from the new position.
    TConsultaFormulario::PreencheParametro(d, *ListaChamada);
    NavegacaoHabilitar();
  } catch (const std::exception& e) {
    Log(rotina, e);
  }
}

void TFCadastroPadrao::NavegacaoPrimeiro() { Navegar(&ds::DataSet::First, "NavegacaoPrimeiro"); }
void TFCadastroPadrao::NavegacaoAnterior() { Navegar(&ds::DataSet::Prior, "NavegacaoAnterior"); }
void TFCadastroPadrao::NavegacaoProximo() { Navegar(&ds::DataSet::Next, "NavegacaoProximo"); }
void TFCadastroPadrao::NavegacaoUltimo() { Navegar(&ds::DataSet::Last, "NavegacaoUltimo"); }

void TFCadastroPadrao::keyPressEvent(QKeyEvent* e) {
  try {
    // Swallowed here so that Alt+F4 does not reach the base class; closeEvent refuses the close
    // request if the window manager sends one.
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) return;
    // A key runs the button's handler even when the button is disabled.
    if (e->key() == Qt::Key_F9 && ui_->BtnConfirmar->isVisibleTo(this)) return BtnConfirmarClick();
    // Cancelar is hidden outside an edit, so there F10 fails this test and goes on to the base
    // class.
    if (e->key() == Qt::Key_F10 && ui_->BtnCancelar->isVisibleTo(this)) return BtnCancelarClick();
    if (e->key() == Qt::Key_F7 && ui_->BtnSuporte->isVisibleTo(this)) return BtnSuporteClick();
    // QDialog would answer Escape with reject(), closing the window even in the middle of an edit.
    if (e->key() == Qt::Key_Escape) return;  // left through its buttons only
  } catch (const std::exception& erro) {
    Log("FormKeyDown", erro);
    return;
  }
  QDialog::keyPressEvent(e);
}

void TFCadastroPadrao::closeEvent(QCloseEvent* e) {
  // The window manager's close (Alt+F4) is refused; the buttons close through done().
  if (e->spontaneous()) e->ignore();
  else QDialog::closeEvent(e);
}

}  // namespace app::forms
