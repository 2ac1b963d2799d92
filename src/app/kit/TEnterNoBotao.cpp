#include "app/kit/TEnterNoBotao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

namespace app::kit {

bool TEnterNoBotao::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
  if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* botao = qobject_cast<QAbstractButton*>(alvo);
  // The event passes every parent on its way up: only the focused button itself counts.
  if (botao == nullptr || botao != QApplication::focusWidget() || qobject_cast<QCheckBox*>(botao) != nullptr ||
      qobject_cast<QRadioButton*>(botao) != nullptr || !botao->isEnabled() || !botao->isVisible())
    return false;
  // A held key repeats: one press, one click (a second "Transmitir" must not follow by itself).
  if (!tecla->isAutoRepeat()) botao->click();
  return true;
}

}  // namespace app::kit
