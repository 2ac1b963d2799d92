#pragma once
// The program's style: the platform's own, but a closed combo with the focus
// is outlined in the highlight colour as a focused edit or an editable combo
// is, so the clerk sees where a typed key goes on either kind of field (the
// base style marks a closed combo no differently from one without the focus).
#include <QProxyStyle>

namespace app::kit {

class TEstiloFoco : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;
  void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao, QPainter* pintor,
                          const QWidget* widget = nullptr) const override;
};

}  // namespace app::kit
