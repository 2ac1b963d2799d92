#pragma once
// Small builders of the DACTE's framed cells, captions and values, shared by the files
// that lay out its bands.
#include <cctype>
#include <initializer_list>
#include <string>

#include "dfe/util/Numeros.h"
#include "platform/report/TBanda.h"
#include "platform/types/Currency.h"
#include "print/TDFeReportLayout.h"

namespace print::dacte {

using platform::report::TAlinhamento;
using platform::report::TBanda;
using platform::report::TElemento;
using platform::report::TFonte;

inline TFonte Legenda() { return TFonte::Arial(5.5, true); }
inline TFonte FonteValor() { return TFonte::Arial(6.5); }
// The padded columns of the document list and of the annulled keys line up only in a
// monospaced font; at this size a key line of 87 characters fits half the band.
inline TFonte FonteColunas() { return TFonte::Courier(5.0); }

inline TElemento& Caixa(TBanda& b, const std::string& nome, QRectF r) {
  return b.Adicionar(TElemento::Retangulo(nome, r, 0.75));
}

inline TElemento& Linha(TBanda& b, const std::string& nome, QPointF de, QPointF ate) {
  return b.Adicionar(TElemento::Linha(nome, de, ate, 0.75));
}

inline TElemento& Legendar(TBanda& b, const std::string& nome, QRectF r, const std::string& texto,
                           TAlinhamento a = TAlinhamento::Esquerda) {
  return b.Adicionar(TElemento::Rotulo(nome, r, texto, Legenda(), a));
}

// Smallest size a name may take to fit its field before it is cut at the field's edge.
constexpr int kFonteMinimaNome = 5;

// A name (xNome holds up to 60 characters) in its field: from the field's design font
// the size goes down a point at a time to kFonteMinimaNome while it does not fit.
inline void PreencherNome(TElemento& e, const std::string& nome, const TFonte& fonte) {
  e.texto = nome;
  e.fonte = fonte;
  TDFeReportLayout::DiminuirFonteSeNecessario(e, kFonteMinimaNome);
}

// A value on one line; a text longer than the field is cut at its edge.
inline TElemento& Valor(TBanda& b, const std::string& nome, QRectF r, TFonte f = FonteValor(),
                        TAlinhamento a = TAlinhamento::Esquerda) {
  return b.Adicionar(TElemento::Rotulo(nome, r, "", f, a));
}

// A framed cell with its caption at the top-left and a value below it, high enough in
// the cell that its descenders stay off the frame line under it.
inline void Celula(TBanda& b, const std::string& nome, QRectF r, const std::string& legenda,
                   TAlinhamento a = TAlinhamento::Esquerda) {
  Caixa(b, "shp" + nome, r);
  Legendar(b, "rllTitulo" + nome, QRectF(r.left() + 2, r.top() + 1, r.width() - 4, 8), legenda);
  Valor(b, "rll" + nome, QRectF(r.left() + 2, r.top() + 8, r.width() - 4, r.height() - 9), FonteValor(), a);
}

// A title bar across the band.
inline void Titulo(TBanda& b, const std::string& nome, QRectF r, const std::string& texto) {
  TElemento& fundo = Caixa(b, "shp" + nome, r);
  fundo.preenchimento = QColor(230, 230, 230);
  b.Adicionar(TElemento::Rotulo(nome, r, texto, TFonte::Arial(6, true), TAlinhamento::Centro)).vertical =
      platform::report::TAlinhamentoVertical::Meio;
}

inline std::string Dinheiro(vx::Currency v) { return dfe::FormatarValorPorMascara(0, v.ToDouble()); }
inline std::string Quantidade(double v) { return dfe::FormatarValorPorMascara(7, v); }

// A municipality code as a plain integer of at least three digits.
inline std::string CodigoMunicipio(int codigo) {
  std::string s = std::to_string(codigo);
  if (s.size() < 3 && codigo >= 0) s.insert(0, 3 - s.size(), '0');
  return s;
}

inline void AcrescentarLinha(std::string& texto, const std::string& linha) {
  texto += (texto.empty() ? "" : "\n") + linha;
}

// The parts that print, joined by the separator: a separator stands only between two
// parts that are not blank, so a missing complement or number leaves no lone " - ".
inline std::string Juntar(std::initializer_list<std::string> partes, const std::string& separador) {
  std::string r;
  for (const auto& p : partes) {
    if (p.find_first_not_of(" \t") == std::string::npos) continue;
    if (!r.empty()) r += separador;
    r += p;
  }
  return r;
}

// Replaces every occurrence of 'de', ignoring ASCII letter case, by 'por'.
inline std::string TrocarSemCaixa(const std::string& texto, const std::string& de, const std::string& por) {
  if (de.empty()) return texto;
  auto baixo = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string t = baixo(texto), d = baixo(de);
  std::string r;
  std::size_t i = 0;
  for (std::size_t p; (p = t.find(d, i)) != std::string::npos; i = p + d.size()) r += texto.substr(i, p - i) + por;
  return r + texto.substr(i);
}

inline std::string Trocar(const std::string& texto, const std::string& de, const std::string& por) {
  if (de.empty()) return texto;
  std::string r;
  std::size_t i = 0;
  for (std::size_t p; (p = texto.find(de, i)) != std::string::npos; i = p + de.size()) r += texto.substr(i, p - i) + por;
  return r + texto.substr(i);
}

}  // namespace print::dacte
