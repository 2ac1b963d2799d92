#include "app/kit/TEstiloFoco.h"

#include <QPainter>
#include <QStyleOptionComboBox>

namespace app::kit {

namespace {

bool ComFoco(const QStyleOption& opcao) {
  return (opcao.state & QStyle::State_HasFocus) && (opcao.state & QStyle::State_Enabled);
}

// The outline a focused edit gets: the highlight a shade darker, just inside
// `area`; `largura` 2 for a button, whose own frame would otherwise hide it.
void Contorno(QPainter& pintor, const QStyleOption& opcao, qreal largura, const QRect& area) {
  pintor.save();
  pintor.setRenderHint(QPainter::Antialiasing, true);
  pintor.setBrush(Qt::NoBrush);
  QPen caneta(opcao.palette.color(QPalette::Highlight).darker(125));
  caneta.setWidthF(largura);
  pintor.setPen(caneta);
  const qreal m = largura / 2;
  pintor.drawRoundedRect(QRectF(area).adjusted(m, m, -m, -m), 2.0, 2.0);
  pintor.restore();
}

}  // namespace

void TEstiloFoco::drawComplexControl(ComplexControl controle, const QStyleOptionComplex* opcao, QPainter* pintor,
                                     const QWidget* widget) const {
  QProxyStyle::drawComplexControl(controle, opcao, pintor, widget);
  if (!ComFoco(*opcao)) return;
  if (controle == CC_ToolButton) {
    Contorno(*pintor, *opcao, 2.0, opcao->rect);
    return;
  }
  if (controle != CC_ComboBox) return;
  const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(opcao);
  if (combo == nullptr || combo->editable) return;
  Contorno(*pintor, *opcao, 1.0, opcao->rect);
}

void TEstiloFoco::drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* pintor,
                              const QWidget* widget) const {
  QProxyStyle::drawControl(elemento, opcao, pintor, widget);
  if (!ComFoco(*opcao)) return;
  if (elemento == CE_PushButton) {
    Contorno(*pintor, *opcao, 2.0, opcao->rect);
  } else if (elemento == CE_CheckBox || elemento == CE_RadioButton) {
    // Around the box and its text, not the whole width a layout gave the control.
    const QRect clique = subElementRect(elemento == CE_CheckBox ? SE_CheckBoxClickRect : SE_RadioButtonClickRect,
                                        opcao, widget);
    Contorno(*pintor, *opcao, 2.0, clique.adjusted(-2, -2, 2, 2).intersected(opcao->rect));
  }
}

int TEstiloFoco::styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                           QStyleHintReturn* retorno) const {
  // Alt pressed and released alone marks the menu bar's first title; Down or
  // Enter then opens it.
  if (dica == SH_MenuBar_AltKeyNavigation) return 1;
  return QProxyStyle::styleHint(dica, opcao, widget, retorno);
}

}  // namespace app::kit
