/*
 * Prepares each multi-line text as Qt polishes it so that Tab moves the focus, then watches its
 * key presses and turns Ctrl+Tab into a plain tab key sent to the same text.
 */
#include "app/kit/TTabEntreCampos.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace app::kit {

namespace {

template <class Texto>
bool Tratar(Texto& t, QEvent* evento) {
  if (evento->type() == QEvent::Polish) {
    t.setTabChangesFocus(true);
    return false;
  }
  if (evento->type() != QEvent::KeyPress || t.isReadOnly()) return false;
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->key() != Qt::Key_Tab || tecla->modifiers() != Qt::ControlModifier) return false;
  // The text's own handling of a plain tab, so a length limit still holds.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  // The flag must be off during delivery, or the text would move the focus instead of inserting.
  // The nested key passes through this filter again, but without Ctrl it is let through.
  t.setTabChangesFocus(false);
  QApplication::sendEvent(&t, &tab);
  t.setTabChangesFocus(true);
  return true;
}

}  // namespace

bool TTabEntreCampos::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() != QEvent::Polish && evento->type() != QEvent::KeyPress) return false;
  if (auto* t = qobject_cast<QPlainTextEdit*>(alvo)) return Tratar(*t, evento);
  if (auto* t = qobject_cast<QTextEdit*>(alvo)) return Tratar(*t, evento);
  return false;
}

}  // namespace app::kit
