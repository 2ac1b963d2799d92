#pragma once
// The program's style: the platform's own, but whatever holds the focus is
// outlined in the highlight colour, so the clerk sees where a typed key goes:
// a closed combo as a focused edit is, and every button (push button, tool
// button such as "...", check box, radio button). The base style marks a
// closed combo no differently from one without the focus, and draws a
// button's mark only after a Tab pressed in that very window: a button
// reached by Enter or by the program's own moves showed nothing, and a Space
// then pressed a button nobody saw. The menu bar is also reached with Alt
// alone, as on any desktop.
#include <QProxyStyle>

namespace app::kit {

class TEstiloFoco : public QProxyStyle {
  Q_OBJECT
 public:
  using QProxyStyle::QProxyStyle;
  void drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao, QPainter* pintor,
                          const QWidget* widget = nullptr) const override;
  void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                   const QWidget* widget = nullptr) const override;
  int styleHint(StyleHint dica, const QStyleOption* opcao = nullptr, const QWidget* widget = nullptr,
                QStyleHintReturn* retorno = nullptr) const override;
};

}  // namespace app::kit
