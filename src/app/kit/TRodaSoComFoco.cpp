#include "app/kit/TRodaSoComFoco.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace app::kit {

namespace {

bool GiradoPelaRoda(const QObject* w) {
  return qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

}  // namespace

bool TRodaSoComFoco::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() == QEvent::Polish) {
    // Qt hands these the focus on a wheel turn; the focus comes from the clerk.
    if (auto* w = qobject_cast<QWidget*>(alvo); w != nullptr && GiradoPelaRoda(w) && w->focusPolicy() == Qt::WheelFocus)
      w->setFocusPolicy(Qt::StrongFocus);
    return false;
  }
  if (evento->type() != QEvent::Wheel) return false;
  auto* controle = qobject_cast<QWidget*>(alvo);
  // The text inside a spin box or an editable combo hands the wheel to it.
  if (controle != nullptr && qobject_cast<QLineEdit*>(controle) != nullptr && GiradoPelaRoda(controle->parentWidget()))
    controle = controle->parentWidget();
  if (controle == nullptr || !GiradoPelaRoda(controle)) return false;
  const QWidget* foco = QApplication::focusWidget();
  if (foco != nullptr && (foco == controle || controle->isAncestorOf(foco))) return false;
  // The nearest scroll area scrolls (it passes what it cannot use outwards).
  for (QWidget* p = controle->parentWidget(); p != nullptr; p = p->parentWidget())
    if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
      QApplication::sendEvent(area->viewport(), evento);
      break;
    }
  return true;
}

}  // namespace app::kit
