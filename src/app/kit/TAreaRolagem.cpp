#include "app/kit/TAreaRolagem.h"

#include <QScrollBar>

namespace app::kit {

TAreaRolagem::TAreaRolagem(QWidget* parent) : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
}

QSize TAreaRolagem::sizeHint() const {
  const int moldura = 2 * frameWidth();
  if (widget() == nullptr) return QScrollArea::sizeHint();
  // The content's own wish, with no scroll bar in the way.
  return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(moldura, moldura);
}

QSize TAreaRolagem::minimumSizeHint() const {
  const int moldura = 2 * frameWidth();
  if (widget() == nullptr) return QScrollArea::minimumSizeHint();
  const QSize minimo = widget()->minimumSizeHint().boundedTo(QSize(kMinimoLargura, kMinimoAltura));
  // Room for the scroll bars the content may then need.
  return minimo + QSize(moldura + verticalScrollBar()->sizeHint().width(), moldura + horizontalScrollBar()->sizeHint().height());
}

}  // namespace app::kit
