#pragma once
// Font of a layout element, in points. The families the printed forms were drawn with
// (Courier New, Times New Roman, Arial) are taken by the metric-compatible Liberation
// families, so text keeps the width it was laid out for and the PDF embeds fonts that
// every Linux machine can carry.
#include <QFont>
#include <QPaintDevice>
#include <QRectF>
#include <QString>
#include <string>

namespace platform::report {

class TFonte {
 public:
  std::string familia = "Arial";
  double tamanho = 8.0;  // points
  bool negrito = false;
  bool italico = false;

  static TFonte Arial(double tamanho, bool negrito = false) { return {"Arial", tamanho, negrito, false}; }
  static TFonte Times(double tamanho, bool negrito = false) { return {"Times New Roman", tamanho, negrito, false}; }
  static TFonte Courier(double tamanho, bool negrito = false) { return {"Courier New", tamanho, negrito, false}; }

  // The Liberation family standing for the given one; unknown families pass unchanged.
  static QString FamiliaInstalada(const std::string& familia);
  // The font to paint with on a device whose painter is scaled to layout units
  // (1/96 inch): its size is compensated for the device's resolution.
  QFont ParaDispositivo(const QPaintDevice& dispositivo) const;
  // The font measured in layout units (a 96 dpi surface).
  QFont EmUnidades() const;
  // Height in layout units of the text wrapped into the width (flags as QPainter::drawText).
  double AlturaTexto(const QString& texto, double largura, int flags) const;
  // Width in layout units of the text on one line.
  double LarguraTexto(const QString& texto) const;
};

}  // namespace platform::report
