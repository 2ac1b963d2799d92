#include "app/kit/TEnterTabC.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>
#include <stdexcept>

namespace app::kit {

TEnterTabC::TEnterTabC(QWidget* formulario) : QObject(formulario), formulario_(formulario) {
  if (formulario == nullptr || !formulario->isWindow())
    throw std::invalid_argument("\"Owner\" do componente TEnterTabC deve ser um formulário");
}

TEnterTabC::~TEnterTabC() { SetEnterAsTab(false); }

void TEnterTabC::SetEnterAsTab(bool on) {
  if (on == ativo_) return;
  ativo_ = on;
  // Keys go to the focused widget first; the application-wide filter sees them
  // before it, as the form's key preview did.
  if (on) qApp->installEventFilter(this);
  else qApp->removeEventFilter(this);
}

bool TEnterTabC::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
  auto* w = qobject_cast<QWidget*>(alvo);
  if (w == nullptr || w->window() != formulario_ || w != QApplication::focusWidget()) return false;
  if (qobject_cast<QPlainTextEdit*>(w) != nullptr || qobject_cast<QTextEdit*>(w) != nullptr) return false;
  if (auto* botao = qobject_cast<QAbstractButton*>(w); botao != nullptr && AllowDefault) {
    botao->click();
    return true;
  }
  if (qobject_cast<QAbstractButton*>(w) == nullptr) {
    for (QPushButton* padrao : formulario_->findChildren<QPushButton*>()) {
      if (padrao->isDefault() && padrao->isVisible() && padrao->isEnabled()) {
        padrao->click();
        return true;
      }
    }
  }
  QWidget* proximo = w->nextInFocusChain();
  while (proximo != nullptr && proximo != w && !((proximo->focusPolicy() & Qt::TabFocus) && proximo->isVisible() && proximo->isEnabled() && proximo->window() == formulario_))
    proximo = proximo->nextInFocusChain();
  if (proximo != nullptr) proximo->setFocus(Qt::TabFocusReason);
  return true;
}

}  // namespace app::kit
