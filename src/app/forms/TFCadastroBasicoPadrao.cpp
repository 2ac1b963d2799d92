/*
 * Gives small edit dialogs their window, buttons and shortcut keys. The constructor wires the
 * buttons to virtual handlers, DefinirPainel then brings in the fields, and each showing by the
 * program runs FormShow before the focus is placed. The handlers here neither save nor close by
 * themselves.
 */
#include "app/forms/TFCadastroBasicoPadrao.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "app/forms/TVerificaFormulario.h"
#include "app/kit/IControleDados.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TPrimeiroCampo.h"
#include "app/shell/TProjeto.h"
#include "ui_TFCadastroBasicoPadrao.h"

namespace app::forms {

TFCadastroBasicoPadrao::TFCadastroBasicoPadrao(QWidget* parent)
    : QDialog(parent), DSTabela(new kit::TDataSource(this)), ui_(std::make_unique<Ui::TFCadastroBasicoPadrao>()) {
  ui_->setupUi(this);
  DSTabela->setObjectName("DSTabela");
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  EnterTabC1 = new kit::TEnterTabC(this);
  EnterTabC1->setObjectName("EnterTabC1");
  EnterTabC1->SetEnterAsTab(true);
  // The lambdas call the handlers virtually, so a descendant's override runs without a new
  // connection.
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
  connect(ui_->BtnSuporte, &QPushButton::clicked, this, [this] { BtnSuporteClick(); });
}

TFCadastroBasicoPadrao::~TFCadastroBasicoPadrao() = default;

void TFCadastroBasicoPadrao::DefinirPainel(QWidget* painel) {
  // The panel goes in first: LigarTodos starts from this form, and the layout is what makes the
  // panel its descendant.
  ui_->PainelSuperior->layout()->addWidget(painel);
  kit::IControleDados::LigarTodos(*this, DSTabela);
}

void TFCadastroBasicoPadrao::BtnConfirmarClick() { TVerificaFormulario::SairDoControle(*this); }
void TFCadastroBasicoPadrao::BtnCancelarClick() { TVerificaFormulario::AbandonarControle(*this); }

void TFCadastroBasicoPadrao::BtnSuporteClick() {
  TVerificaFormulario::SairDoControle(*this);
  TProjeto::ChamaSuporte();
}

void TFCadastroBasicoPadrao::FormShow() { TVerificaFormulario::HabilitaHint(*this); }

void TFCadastroBasicoPadrao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A spontaneous event comes from the window system, for example on restoring a minimized window;
  // stopping here keeps the focus where the user left it.
  if (e->spontaneous()) return;
  FormShow();
  // The panel's fields follow the form's buttons in the focus chain.
  kit::TPrimeiroCampo::Focar(*this);
}

void TFCadastroBasicoPadrao::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) return;
  if (e->key() == Qt::Key_F9) return BtnConfirmarClick();
  if (e->key() == Qt::Key_F10) return BtnCancelarClick();
  if (e->key() == Qt::Key_F7) return BtnSuporteClick();
  // QDialog would reject the dialog on Escape, so the key is swallowed, as Alt+F4 is above; F4
  // alone goes on to QDialog.
  if (e->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(e);
}

void TFCadastroBasicoPadrao::closeEvent(QCloseEvent* e) {
  // A close asked for by the window system is refused, while close() called by the program is not
  // spontaneous and goes through.
  if (e->spontaneous()) e->ignore();
  else QDialog::closeEvent(e);
}

}  // namespace app::forms
