/*
 * Builds a tabbed settings dialog and sends its buttons and their function keys to the same
 * virtual handlers, so one override serves both. When the program shows it, the pages are arranged
 * first, then FormShow runs, and the focus is placed last. Nothing is loaded or saved here; that
 * is left to the descendants.
 */
#include "app/forms/TFConfiguracaoPadrao.h"

#include <QKeyEvent>
#include <exception>

#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TAbasRolaveis.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TOrdemFoco.h"
#include "app/kit/TPrimeiroCampo.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "ui_TFConfiguracaoPadrao.h"

namespace app::forms {

TFConfiguracaoPadrao::TFConfiguracaoPadrao(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFConfiguracaoPadrao>()) {
  ui_->setupUi(this);
  // The tab titles stay in view while a long page scrolls.
  kit::TAbasRolaveis::Montar(*ui_->RolagemPaginas, *ui_->PageControl1);
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  EnterTabC1 = new kit::TEnterTabC(this);
  EnterTabC1->setObjectName("EnterTabC1");
  EnterTabC1->SetEnterAsTab(true);
  // Called through a lambda so that the handler is looked up at click time and a descendant's
  // override is found.
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
  connect(ui_->BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
  connect(ui_->BtnSuporte, &QPushButton::clicked, this, [this] { BtnSuporteClick(); });
}

TFConfiguracaoPadrao::~TFConfiguracaoPadrao() = default;

QTabWidget& TFConfiguracaoPadrao::PageControl1() { return *ui_->PageControl1; }

void TFConfiguracaoPadrao::BtnConfirmarClick() { TVerificaFormulario::SairDoControle(*this); }
void TFConfiguracaoPadrao::BtnCancelarClick() { TVerificaFormulario::AbandonarControle(*this); }

void TFConfiguracaoPadrao::BtnSairClick() {
  TVerificaFormulario::SairDoControle(*this);
  done(QDialog::Rejected);
}

void TFConfiguracaoPadrao::BtnSuporteClick() {
  TVerificaFormulario::SairDoControle(*this);
  TProjeto::ChamaSuporte();
}

void TFConfiguracaoPadrao::FormShow() { TVerificaFormulario::HabilitaHint(*this); }

void TFConfiguracaoPadrao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A restore by the window system stops here, otherwise it would rearrange the pages and move the
  // focus again.
  if (e->spontaneous()) return;
  // The pages a descendant added scroll each inside itself, and their fields
  // follow the titles in the Tab order.
  kit::TAbasRolaveis::RolarPaginas(PageControl1());
  // This waits for the show because a descendant adds its pages after the base constructor has
  // finished.
  kit::TOrdemFoco::Arrumar(*this);
  FormShow();
  // Comes last, so that it sees the fields as FormShow left them.
  kit::TPrimeiroCampo::Focar(*this);
}

// The keys call the handlers directly, without looking at whether the button is enabled or
// visible. An exception from a handler is logged and the key counts as used.
void TFConfiguracaoPadrao::keyPressEvent(QKeyEvent* e) {
  try {
    switch (e->key()) {
      case Qt::Key_F9: return BtnConfirmarClick();
      case Qt::Key_F10: return BtnCancelarClick();
      case Qt::Key_F8: return BtnSairClick();
      case Qt::Key_F7: return BtnSuporteClick();
      default: break;
    }
  } catch (const std::exception& erro) {
    TLogErro::GravaLog("FConfiguracaoPadrao", "", "FormKeyDown", erro, true, false);
    return;
  }
  // Other keys keep QDialog's behaviour, so Escape rejects the dialog without passing through
  // BtnSairClick.
  QDialog::keyPressEvent(e);
}

}  // namespace app::forms
