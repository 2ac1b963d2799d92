/*
 * Answers small questions about values: exact emptiness tests, a search of one constant table of
 * state codes in both directions, and a 1-based substring search. A failed lookup gives 0 or an
 * empty text instead of an exception.
 */
#include "dfe/util/Valores.h"

#include "dfe/util/Texto.h"

namespace dfe {
namespace {

struct TUF {
  int codigo;
  std::string_view sigla;
};

constexpr TUF kUFs[] = {{12, "AC"}, {27, "AL"}, {16, "AP"}, {13, "AM"}, {29, "BA"}, {23, "CE"}, {53, "DF"},
                        {32, "ES"}, {52, "GO"}, {21, "MA"}, {51, "MT"}, {50, "MS"}, {31, "MG"}, {15, "PA"},
                        {25, "PB"}, {41, "PR"}, {26, "PE"}, {22, "PI"}, {33, "RJ"}, {24, "RN"}, {43, "RS"},
                        {11, "RO"}, {14, "RR"}, {42, "SC"}, {35, "SP"}, {28, "SE"}, {17, "TO"}};

}  // namespace

bool TextoVazio(std::string_view s) { return s.empty(); }
bool TextoPreenchido(std::string_view s) { return !s.empty(); }
bool NumeroZero(double v) { return v == 0.0; }
bool NumeroDiferenteDeZero(double v) { return v != 0.0; }
bool InteiroZero(long long v) { return v == 0; }
bool InteiroDiferenteDeZero(long long v) { return v != 0; }
bool TamanhoIgual(std::string_view s, int n) { return TamanhoTexto(s) == n; }

std::string CodigoUFParaSigla(int codigo) {
  // These two codes are not in the table, so the mapping is one-way: "DF" goes back to 53.
  if (codigo == 90 || codigo == 91) return "DF";
  for (const auto& uf : kUFs)
    if (uf.codigo == codigo) return std::string(uf.sigla);
  return {};
}

int SiglaUFParaCodigo(std::string_view sigla) {
  for (const auto& uf : kUFs)
    if (uf.sigla == sigla) return uf.codigo;
  return 0;
}

int PosicaoAnsi(std::string_view padrao, std::string_view s, int inicio) {
  if (padrao.empty() || inicio < 1 || static_cast<std::size_t>(inicio) > s.size()) return 0;
  // Shifts to a 0-based index and back: "b" in "abcb" from 3 searches from index 2, hits index 3
  // and gives 4.
  const auto i = s.find(padrao, static_cast<std::size_t>(inicio - 1));
  return i == std::string_view::npos ? 0 : static_cast<int>(i) + 1;
}

}  // namespace dfe
