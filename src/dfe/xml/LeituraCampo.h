#pragma once
// Field reading shared by the node reader (ObterConteudoNo) and the text reader
// (TLeitor): integers, fixed-position parts of a text, dates and times built
// from their parts, and the decimal places of the decimal types.
#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace dfe::campo {

// A signed decimal integer (an optional leading '+') and nothing else.
template <class T>
bool LerInteiro(const std::string& t, T& v) {
  const char* ini = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
  auto [fim, ec] = std::from_chars(ini, t.data() + t.size(), v);
  return !t.empty() && ec == std::errc() && fim == t.data() + t.size();
}

// Characters pos..pos+tam-1 (1-based) as a number; raises EConvertError when
// they are none.
int Parte(const std::string& t, std::size_t pos, std::size_t tam);

// Date and time of day from their parts; raises EConvertError for a part out
// of range. Days before 1899-12-30 keep the time as a fraction after the sign.
vx::TDateTime DataHora(int a, int m, int d, int h = 0, int n = 0, int s = 0);
// Time of day alone (no date).
vx::TDateTime Hora(int h, int n, int s);

// Decimal places a reader takes for a decimal type, -1 for any other type.
// Both readers accept every decimal type, whereas the writers drop a few
// (see CasasDecimais in RenderizacaoCampo.h).
int CasasLidas(TZORoTipoCampo tipo);

}  // namespace dfe::campo
