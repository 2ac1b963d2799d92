#include "app/kit/TMenuPorTeclado.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace app::kit {

bool TMenuPorTeclado::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->key() != Qt::Key_F10 || (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) return false;
  auto* w = qobject_cast<QWidget*>(alvo);
  if (w == nullptr || w != QApplication::focusWidget()) return false;
  // A grid's menu belongs to its rows: it is asked of the part that shows
  // them, as a click there asks it, at the current row.
  QWidget* destino = w;
  QPoint ponto;
  if (auto* grade = qobject_cast<QAbstractItemView*>(w)) {
    destino = grade->viewport();
    const QRect celula = grade->visualRect(grade->currentIndex());
    ponto = celula.isValid() && destino->rect().intersects(celula) ? celula.center() : QPoint(4, 4);
  } else {
    ponto = w->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (!w->rect().contains(ponto)) ponto = w->rect().center();
  }
  QContextMenuEvent menu(QContextMenuEvent::Keyboard, ponto, destino->mapToGlobal(ponto), tecla->modifiers());
  QApplication::sendEvent(destino, &menu);
  return true;
}

}  // namespace app::kit
