#include "platform/report/TFonte.h"

#include <QFontMetricsF>
#include <QImage>

namespace platform::report {

namespace {

// A 96 dpi surface: layout units are its pixels, so metrics taken on it are in units.
const QImage& Superficie96() {
  static const QImage imagem = [] {
    QImage i(1, 1, QImage::Format_ARGB32);
    i.setDotsPerMeterX(3780);  // 96.012 dpi: nearest whole dots per metre to 96 dpi
    i.setDotsPerMeterY(3780);
    return i;
  }();
  return imagem;
}

}  // namespace

QString TFonte::FamiliaInstalada(const std::string& familia) {
  if (familia == "Arial" || familia == "Helvetica") return QStringLiteral("Liberation Sans");
  if (familia == "Times New Roman" || familia == "Times") return QStringLiteral("Liberation Serif");
  if (familia == "Courier New" || familia == "Courier") return QStringLiteral("Liberation Mono");
  return QString::fromStdString(familia);
}

static QFont Montar(const TFonte& f, double pontos) {
  QFont q(TFonte::FamiliaInstalada(f.familia));
  q.setPointSizeF(pontos > 0.1 ? pontos : 0.1);
  q.setBold(f.negrito);
  q.setItalic(f.italico);
  // Fixed layouts need the same glyph advances on screen, printer and PDF.
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setKerning(false);
  return q;
}

QFont TFonte::ParaDispositivo(const QPaintDevice& dispositivo) const {
  const int dpi = dispositivo.logicalDpiY() > 0 ? dispositivo.logicalDpiY() : 96;
  return Montar(*this, tamanho * 96.0 / dpi);
}

QFont TFonte::EmUnidades() const {
  const QImage& s = Superficie96();
  return Montar(*this, tamanho * 96.0 / s.logicalDpiY());
}

double TFonte::AlturaTexto(const QString& texto, double largura, int flags) const {
  QFontMetricsF m(EmUnidades(), &Superficie96());
  if (texto.isEmpty()) return 0.0;
  return m.boundingRect(QRectF(0, 0, largura, 1e6), flags, texto).height();
}

double TFonte::LarguraTexto(const QString& texto) const {
  QFontMetricsF m(EmUnidades(), &Superficie96());
  return m.horizontalAdvance(texto);
}

}  // namespace platform::report
