#pragma once
// Code tables of the CT-e converters, written as rows pairing a code with a
// member so that each row reads like the layout's table. The matching rules are
// those of the shared fiscal-document code tables, on which these rest: reading
// compares without regard to letter case and lets the last matching row win, a
// text in no row gives ok=false and the first row's member; writing gives the
// code of the last row holding the member, or the empty text. The member always
// comes out of a row, never from a cast of an outside number, so no converter
// can produce a value outside its enumeration.
#include <cstddef>
#include <ranges>
#include <string>
#include <string_view>

#include "dfe/codes/TabelaCodigos.h"

namespace cte::detail {

template <class E>
struct LinhaCodigo {
  std::string_view codigo;
  E valor;
};

template <class E, std::size_t N>
E TextoParaValor(bool& ok, std::string_view texto, const LinhaCodigo<E> (&tabela)[N]) {
  return dfe::TextoParaValorEnumerado(ok, texto,
                                      std::views::transform(tabela, &LinhaCodigo<E>::codigo),
                                      std::views::transform(tabela, &LinhaCodigo<E>::valor));
}

template <class E, std::size_t N>
std::string ValorParaTexto(E valor, const LinhaCodigo<E> (&tabela)[N]) {
  return dfe::ValorEnumeradoParaTexto(valor, std::views::transform(tabela, &LinhaCodigo<E>::codigo),
                                      std::views::transform(tabela, &LinhaCodigo<E>::valor));
}

// Text of a table with one entry per member, indexed by ordinal; a value that is
// no member gives the empty text instead of reading past the table.
template <class E, std::size_t N>
std::string TextoPorOrdinal(E valor, const std::string_view (&tabela)[N]) {
  return dfe::ValorEnumeradoPorIndice(valor, tabela);
}

}  // namespace cte::detail
