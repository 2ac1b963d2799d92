/*
 * Builds layout elements and works out how text in them is set and how tall it gets. The factories
 * fill only the fields their kind uses and leave the rest at the class defaults; a kind close to
 * another starts from that one's factory and then changes the type. FlagsTexto turns the two
 * alignments into Qt flags, and AlturaNecessaria measures with those same flags, so measuring and
 * painting agree on wrapping.
 */
#include "platform/report/TElemento.h"

#include <algorithm>
#include <utility>

namespace platform::report {

TElemento TElemento::Rotulo(std::string nome, QRectF area, std::string texto, TFonte fonte, TAlinhamento alinhamento) {
  TElemento e;
  e.tipo = TTipoElemento::Rotulo;
  e.nome = std::move(nome);
  e.area = area;
  e.texto = std::move(texto);
  e.fonte = std::move(fonte);
  e.alinhamento = alinhamento;
  return e;
}

TElemento TElemento::Memo(std::string nome, QRectF area, std::string texto, TFonte fonte, bool cresce,
                          TAlinhamento alinhamento) {
  TElemento e = Rotulo(std::move(nome), area, std::move(texto), std::move(fonte), alinhamento);
  e.tipo = TTipoElemento::Memo;
  e.cresce = cresce;
  return e;
}

TElemento TElemento::Linha(std::string nome, QPointF de, QPointF ate, double espessura, Qt::PenStyle estilo) {
  TElemento e;
  e.tipo = TTipoElemento::Linha;
  e.nome = std::move(nome);
  // The rectangle only carries the two end points, so its width or height may be zero or negative:
  // from (10,20) to (110,20) it is 100 by 0. Normalizing it could change the line's direction.
  e.area = QRectF(de, ate);
  e.espessura = espessura;
  e.estilo = estilo;
  return e;
}

TElemento TElemento::Retangulo(std::string nome, QRectF area, double espessura) {
  TElemento e;
  e.tipo = TTipoElemento::Retangulo;
  e.nome = std::move(nome);
  e.area = area;
  e.espessura = espessura;
  return e;
}

TElemento TElemento::Imagem(std::string nome, QRectF area, TAjusteImagem ajuste) {
  TElemento e;
  e.tipo = TTipoElemento::Imagem;
  e.nome = std::move(nome);
  e.area = area;
  e.ajuste = ajuste;
  return e;
}

TElemento TElemento::Code128(std::string nome, QRectF area, std::string dados) {
  TElemento e;
  e.tipo = TTipoElemento::Code128;
  e.nome = std::move(nome);
  e.area = area;
  e.texto = std::move(dados);
  return e;
}

TElemento TElemento::QRCode(std::string nome, QRectF area, std::string dados) {
  TElemento e = Code128(std::move(nome), area, std::move(dados));
  e.tipo = TTipoElemento::QRCode;
  return e;
}

TElemento TElemento::Interleaved2de5(std::string nome, QRectF area, std::string dados) {
  TElemento e = Code128(std::move(nome), area, std::move(dados));
  e.tipo = TTipoElemento::Interleaved2de5;
  return e;
}

int TElemento::FlagsTexto() const {
  int f = 0;
  switch (alinhamento) {
    case TAlinhamento::Esquerda: f |= Qt::AlignLeft; break;
    case TAlinhamento::Centro: f |= Qt::AlignHCenter; break;
    case TAlinhamento::Direita: f |= Qt::AlignRight; break;
    case TAlinhamento::Justificado: f |= Qt::AlignJustify; break;
  }
  switch (vertical) {
    case TAlinhamentoVertical::Topo: f |= Qt::AlignTop; break;
    case TAlinhamentoVertical::Meio: f |= Qt::AlignVCenter; break;
    case TAlinhamentoVertical::Base: f |= Qt::AlignBottom; break;
  }
  // Depends on the type set last, so a memo built through Rotulo still wraps.
  if (tipo == TTipoElemento::Memo) f |= Qt::TextWordWrap;
  return f;
}

double TElemento::AlturaNecessaria() const {
  if (tipo != TTipoElemento::Memo && tipo != TTipoElemento::Rotulo) return area.height();
  // Rows are counted by line breaks, whatever the width: "a\nb\n" at a pitch of 12 needs 36, as
  // the empty row after the last break counts too.
  if (entrelinha > 0) {
    if (texto.empty()) return 0;
    return entrelinha * static_cast<double>(1 + std::count(texto.begin(), texto.end(), '\n'));
  }
  return fonte.AlturaTexto(QString::fromStdString(texto), area.width(), FlagsTexto());
}

}  // namespace platform::report
