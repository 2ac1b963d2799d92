#include "app/kit/TEstiloFoco.h"

#include <QPainter>
#include <QStyleOptionComboBox>

namespace app::kit {

void TEstiloFoco::drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao, QPainter* pintor,
                                     const QWidget* widget) const {
  QProxyStyle::drawComplexControl(controle, opcao, pintor, widget);
  if (controle != CC_ComboBox || !(opcao->state & State_HasFocus) || !(opcao->state & State_Enabled)) return;
  const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opcao);
  if (combo == nullptr || combo->editable) return;
  // The outline a focused edit gets: the highlight a shade darker, just inside the frame.
  pintor->save();
  pintor->setRenderHint(QPainter::Antialiasing, true);
  pintor->setBrush(Qt::NoBrush);
  pintor->setPen(opcao->palette.color(QPalette::Highlight).darker(125));
  pintor->drawRoundedRect(QRectF(opcao->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2.0, 2.0);
  pintor->restore();
}

}  // namespace app::kit
