/*
 * Paints a laid-out page by first turning the painter's coordinates into layout units, then moving
 * the origin to the printable frame and to each band in turn. Elements are drawn in their stored
 * order, so later ones cover earlier ones. Barcode symbols are encoded while painting, and an
 * encoder exception passes on to the caller.
 */
#include "platform/report/TPintorRelatorio.h"

#include <algorithm>

#include "platform/report/TCodigoBarras.h"
#include "platform/report/TRelatorio.h"

namespace platform::report {

void TPintorRelatorio::PintarPagina(QPainter& painter, const TPaginaPreparada& pagina) {
  const QPaintDevice* dispositivo = painter.device();
  // Device dots per layout unit: 600 dpi gives 6.25, and a missing device or resolution counts as
  // 96 dpi, which gives 1.
  const double kx = (dispositivo && dispositivo->logicalDpiX() > 0 ? dispositivo->logicalDpiX() : 96) / 96.0;
  const double ky = (dispositivo && dispositivo->logicalDpiY() > 0 ? dispositivo->logicalDpiY() : 96) / 96.0;
  painter.save();
  // Scaling comes first so that the margins and all later offsets are read in layout units.
  painter.scale(kx, ky);
  painter.translate(MmParaUnidades(pagina.margensMm.left()), MmParaUnidades(pagina.margensMm.top()));
  for (const auto& banda : pagina.bandas) {
    // Saved for each band because topo counts from the frame's top; without the restore the
    // offsets would add up.
    painter.save();
    painter.translate(0, banda.topo);
    for (const auto& e : banda.elementos)
      if (e.visivel) PintarElemento(painter, e, pagina);
    painter.restore();
  }
  painter.restore();
}

// Expects the origin at the band's corner and the scale set by PintarPagina; the page serves only
// for its numbers.
void TPintorRelatorio::PintarElemento(QPainter& p, const TElemento& e, const TPaginaPreparada& pagina) {
  switch (e.tipo) {
    case TTipoElemento::Rotulo:
    case TTipoElemento::Memo: {
      if (e.preenchimento.isValid()) p.fillRect(e.area, e.preenchimento);
      if (e.molduras) {
        QPen pen(e.cor, e.espessura, e.estilo);
        // Square caps run half the thickness past each end, so sides that meet close the corner.
        pen.setCapStyle(Qt::SquareCap);
        p.save();
        p.setPen(pen);
        const QRectF& a = e.area;
        if (e.molduras & Qt::TopEdge) p.drawLine(a.topLeft(), a.topRight());
        if (e.molduras & Qt::BottomEdge) p.drawLine(a.bottomLeft(), a.bottomRight());
        if (e.molduras & Qt::LeftEdge) p.drawLine(a.topLeft(), a.bottomLeft());
        if (e.molduras & Qt::RightEdge) p.drawLine(a.topRight(), a.bottomRight());
        p.restore();
      }
      QString texto = QString::fromStdString(e.texto);
      // Each arg replaces the lowest marker left: "%1/%2" on page 2 of 5 becomes "2/5".
      if (e.conteudo == TConteudo::NumeroPagina) texto = texto.arg(pagina.numero).arg(pagina.total);
      if (texto.isEmpty()) return;
      // drawText clips to the element's area: a text longer than its field is cut at
      // the field's edge instead of running over its neighbours.
      p.save();
      // The painter's scale enlarges the font again, so 8 points at 600 dpi are set as 1.28 and
      // come out as 8.
      p.setFont(e.fonte.ParaDispositivo(*p.device()));
      p.setPen(e.cor);
      if (e.entrelinha > 0) {
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        // Each row gets a strip of its own, one pitch high, and is centred in it, so the element's
        // vertical alignment has no effect here. At a pitch of 12 the third row starts 24 below
        // the area's top.
        const int flags = e.FlagsTexto() & ~(Qt::TextWordWrap | Qt::AlignVertical_Mask);
        for (int i = 0; i < linhas.size(); ++i)
          p.drawText(QRectF(e.area.left(), e.area.top() + i * e.entrelinha, e.area.width(), e.entrelinha),
                     flags | Qt::AlignVCenter, linhas[i]);
      } else {
        p.drawText(e.area, e.FlagsTexto(), texto);
      }
      p.restore();
      return;
    }
    case TTipoElemento::Linha: {
      QPen pen(e.cor, e.espessura, e.estilo);
      pen.setCapStyle(Qt::FlatCap);
      p.setPen(pen);
      p.drawLine(e.area.topLeft(), e.area.bottomRight());
      return;
    }
    case TTipoElemento::Retangulo: {
      QPen pen(e.cor, e.espessura, e.estilo);
      pen.setJoinStyle(Qt::MiterJoin);
      // A Qt pen of width 0 still draws a hairline, so no thickness has to mean no pen.
      p.setPen(e.espessura > 0 ? pen : QPen(Qt::NoPen));
      p.setBrush(e.preenchimento.isValid() ? QBrush(e.preenchimento) : QBrush(Qt::NoBrush));
      p.drawRect(e.area);
      p.setBrush(Qt::NoBrush);
      return;
    }
    case TTipoElemento::Imagem: {
      if (e.imagem.isNull()) return;
      QRectF alvo = e.area;
      if (e.ajuste == TAjusteImagem::Proporcional) {
        // A 200 by 100 picture in a 100 by 100 area becomes 100 by 50, starting 25 down when
        // centred.
        QSizeF s = QSizeF(e.imagem.size()).scaled(e.area.size(), Qt::KeepAspectRatio);
        alvo = QRectF(e.area.topLeft(), s);
        if (e.centralizar) alvo.moveCenter(e.area.center());
      } else if (e.ajuste == TAjusteImagem::Original) {
        // One picture pixel takes one layout unit, so a large picture can exceed the area and is
        // clipped to it.
        alvo = QRectF(e.area.topLeft(), QSizeF(e.imagem.size()));
        if (e.centralizar) alvo.moveCenter(e.area.center());
        p.save();
        p.setClipRect(e.area);
        p.drawImage(alvo, e.imagem);
        p.restore();
        return;
      }
      p.drawImage(alvo, e.imagem);
      return;
    }
    case TTipoElemento::Code128:
    case TTipoElemento::Interleaved2de5: {
      if (e.texto.empty()) return;
      const TSimbolo s = e.tipo == TTipoElemento::Code128 ? TCodigoBarras::Code128(e.texto)
                                                          : TCodigoBarras::Interleaved2de5(e.texto);
      // The symbol fills the area's full width with no quiet zone added: 200 units for 100 modules
      // make each 2 wide. Bars take the area's height, not the symbol's.
      const double modulo = e.area.width() / s.modulosLargura;
      p.save();
      p.setRenderHint(QPainter::Antialiasing, false);
      for (const auto& r : s.barras)
        p.fillRect(QRectF(e.area.left() + r.left() * modulo, e.area.top(), r.width() * modulo, e.area.height()), e.cor);
      p.restore();
      return;
    }
    case TTipoElemento::QRCode: {
      if (e.texto.empty()) return;
      const TSimbolo s = TCodigoBarras::QRCode(e.texto);
      // One module of quiet zone around the symbol, the whole square kept in proportion;
      // a wider clear zone shrinks the modules instead of touching the area's edge.
      const int m = std::max(s.modulosLargura, s.modulosAltura);
      const int n = m + 2;
      const double lado = std::min(e.area.width(), e.area.height());
      double modulo = lado / n;
      // With 21 modules in a 100-unit square, 100/23 gives about 4.35 a module; a clear zone of 8
      // lowers it to (100-16)/21 = 4, while one of 2 would allow 4.57 and changes nothing.
      if (e.zonaClara > 0 && m > 0) modulo = std::min(modulo, (lado - 2 * e.zonaClara) / m);
      // A clear zone of half the side or more leaves no room, and nothing is drawn.
      if (modulo <= 0) return;
      QRectF quadro(0, 0, n * modulo, n * modulo);
      if (e.centralizar)
        quadro.moveCenter(e.area.center());
      else
        quadro.moveTopLeft(e.area.topLeft() + QPointF(1, 1) * std::max(0.0, e.zonaClara - modulo));
      p.save();
      p.setRenderHint(QPainter::Antialiasing, false);
      p.fillRect(quadro, Qt::white);
      // The added 1 steps over the quiet module on the left and top.
      for (const auto& r : s.barras)
        p.fillRect(QRectF(quadro.left() + (r.left() + 1) * modulo, quadro.top() + (r.top() + 1) * modulo,
                          r.width() * modulo, r.height() * modulo),
                   e.cor);
      p.restore();
      return;
    }
  }
}

}  // namespace platform::report
