#pragma once
// A turn of the mouse wheel as the window system delivers it: spontaneous, to
// the window, over the middle of a widget, so that Qt's own routing (the
// focus a wheel may give, the passing on to parents) takes part.
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace testsupport {

// `passos` notches down (negative: up).
inline void RodaMouse(QWidget& w, int passos) {
  QWidget* janela = w.window();
  const QPoint centro = w.rect().center();
  QWheelEvent e(QPointF(w.mapTo(janela, centro)), QPointF(w.mapToGlobal(centro)), QPoint(), QPoint(0, -120 * passos),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&e);
  QApplication::sendEvent(janela->windowHandle(), &e);
  QApplication::processEvents();
}

}  // namespace testsupport
