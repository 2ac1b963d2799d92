#include "app/kit/TPrimeiroCampo.h"

#include "app/kit/TSomenteLeitura.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace app::kit {

namespace {

bool TomaTexto(QWidget& w) {
  if (qobject_cast<QLineEdit*>(&w) != nullptr || qobject_cast<QAbstractSpinBox*>(&w) != nullptr ||
      qobject_cast<QPlainTextEdit*>(&w) != nullptr || qobject_cast<QTextEdit*>(&w) != nullptr)
    return !TSomenteLeitura::Campo(w);
  return qobject_cast<QComboBox*>(&w) != nullptr || qobject_cast<QCheckBox*>(&w) != nullptr ||
         qobject_cast<QRadioButton*>(&w) != nullptr;
}

}  // namespace

QWidget* TPrimeiroCampo::Encontrar(QWidget& janela, const Pular& pular) {
  // The chain is a ring through every focusable descendant; a widget that is
  // not a descendant (another window's) ends the walk.
  for (QWidget* w = janela.nextInFocusChain(); w != nullptr && w != &janela; w = w->nextInFocusChain()) {
    if (!janela.isAncestorOf(w)) break;
    // The line edit inside an editable combo or a date is part of that control.
    if (auto* e = qobject_cast<QLineEdit*>(w);
        e != nullptr && (qobject_cast<QComboBox*>(e->parentWidget()) != nullptr ||
                         qobject_cast<QAbstractSpinBox*>(e->parentWidget()) != nullptr))
      continue;
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(&janela) || !w->isEnabled()) continue;
    if (TomaTexto(*w) && !(pular && pular(*w))) return w;
  }
  return nullptr;
}

bool TPrimeiroCampo::Focar(QWidget& janela, const Pular& pular) {
  QWidget* w = Encontrar(janela, pular);
  if (w == nullptr) return false;
  w->setFocus(Qt::TabFocusReason);
  return true;
}

}  // namespace app::kit
