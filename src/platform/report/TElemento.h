#pragma once
// One thing drawn in a band: text (a label on one line or a memo that wraps and may grow
// the band), a line, a rectangle, a picture, a Code 128 or Interleaved 2 of 5 barcode or
// a QR code. Positions are in layout units (1/96 inch) from the band's top-left corner.
#include <QColor>
#include <QImage>
#include <QRectF>
#include <string>

#include "platform/report/TFonte.h"

namespace platform::report {

enum class TTipoElemento { Rotulo, Memo, Linha, Retangulo, Imagem, Code128, QRCode, Interleaved2de5 };
enum class TAlinhamento { Esquerda, Centro, Direita, Justificado };
enum class TAlinhamentoVertical { Topo, Meio, Base };
// Page numbers are known only after the whole report is laid out: a label with
// NumeroPagina has its text used as a format, "%1" the page and "%2" the page count
// of its own report. Text of other labels is never touched, whatever it holds.
enum class TConteudo { Fixo, NumeroPagina };
// How a picture fills its area.
enum class TAjusteImagem { Original, Esticar, Proporcional };

class TElemento {
 public:
  TTipoElemento tipo = TTipoElemento::Rotulo;
  std::string nome;
  QRectF area;  // a line runs from area.topLeft() to area.bottomRight()
  bool visivel = true;

  // Text: labels and memos; the data of barcodes and QR codes (UTF-8 bytes).
  std::string texto;
  TFonte fonte;
  TAlinhamento alinhamento = TAlinhamento::Esquerda;
  TAlinhamentoVertical vertical = TAlinhamentoVertical::Topo;
  QColor cor = Qt::black;
  // A memo that grows takes the height its wrapped text needs and grows its band.
  bool cresce = false;
  TConteudo conteudo = TConteudo::Fixo;
  // Above 0: the text's lines are set this many units apart (no wrapping), as a list
  // whose rows must keep a fixed pitch whatever the font's own spacing.
  double entrelinha = 0;

  // Labels and memos: the sides of their area drawn as a frame (in cor, espessura
  // thick) and, with preenchimento, the area filled behind the text.
  Qt::Edges molduras;

  // Lines and rectangles.
  double espessura = 1.0;
  Qt::PenStyle estilo = Qt::SolidLine;
  QColor preenchimento;  // invalid: no fill (rectangles, labels, memos)

  // QR codes: at least this much white (layout units) between the dark modules and the
  // area's edge, where frame lines may run; the symbol is as large as that leaves room
  // for, and never keeps less than one module of quiet zone.
  double zonaClara = 0;

  // Pictures.
  QImage imagem;
  TAjusteImagem ajuste = TAjusteImagem::Proporcional;
  bool centralizar = true;

  static TElemento Rotulo(std::string nome, QRectF area, std::string texto, TFonte fonte,
                          TAlinhamento alinhamento = TAlinhamento::Esquerda);
  static TElemento Memo(std::string nome, QRectF area, std::string texto, TFonte fonte, bool cresce = false,
                        TAlinhamento alinhamento = TAlinhamento::Esquerda);
  static TElemento Linha(std::string nome, QPointF de, QPointF ate, double espessura = 1.0,
                         Qt::PenStyle estilo = Qt::SolidLine);
  static TElemento Retangulo(std::string nome, QRectF area, double espessura = 1.0);
  static TElemento Imagem(std::string nome, QRectF area, TAjusteImagem ajuste = TAjusteImagem::Proporcional);
  static TElemento Code128(std::string nome, QRectF area, std::string dados);
  static TElemento QRCode(std::string nome, QRectF area, std::string dados);
  static TElemento Interleaved2de5(std::string nome, QRectF area, std::string dados);

  // Height in layout units that the text needs at the area's width (memos wrap).
  [[nodiscard]] double AlturaNecessaria() const;
  // Qt text flags for drawing and measuring.
  [[nodiscard]] int FlagsTexto() const;
};

}  // namespace platform::report
