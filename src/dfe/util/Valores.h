#pragma once
// Empty-value tests that guard optional fields (all exact: a text of blanks is not
// empty), and the IBGE state codes <-> state abbreviations.
#include <string>
#include <string_view>

namespace dfe {

bool TextoVazio(std::string_view s);
bool TextoPreenchido(std::string_view s);
bool NumeroZero(double v);
bool NumeroDiferenteDeZero(double v);
bool InteiroZero(long long v);
bool InteiroDiferenteDeZero(long long v);
// True when the text has exactly n characters.
bool TamanhoIgual(std::string_view s, int n);

// Abbreviation of the state of an IBGE code (90 and 91 also give "DF"); empty otherwise.
std::string CodigoUFParaSigla(int codigo);
// IBGE code of an abbreviation, compared exactly; 0 for any other text.
int SiglaUFParaCodigo(std::string_view sigla);

// Byte position (1-based) of the first occurrence at or after the start; 0 when none.
int PosicaoAnsi(std::string_view padrao, std::string_view s, int inicio = 1);

}  // namespace dfe
