/*
 * Answers for one widget by trying the Qt text classes in turn and passing on the read-only flag
 * of the one that matches.
 */
#include "app/kit/TSomenteLeitura.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace app::kit {

bool TSomenteLeitura::Campo(const QWidget& w) {
  if (const auto* e = qobject_cast<const QLineEdit*>(&w)) {
    const QWidget* pai = e->parentWidget();
    if (pai != nullptr && (qobject_cast<const QComboBox*>(pai) != nullptr ||
                           qobject_cast<const QAbstractSpinBox*>(pai) != nullptr))
      return false;
    return e->isReadOnly();
  }
  if (const auto* s = qobject_cast<const QAbstractSpinBox*>(&w)) return s->isReadOnly();
  if (const auto* t = qobject_cast<const QPlainTextEdit*>(&w)) return t->isReadOnly();
  if (const auto* t = qobject_cast<const QTextEdit*>(&w)) return t->isReadOnly();
  // Combos, check boxes and buttons end here and count as writable; a disabled edit is not
  // read-only for that alone.
  return false;
}

}  // namespace app::kit
