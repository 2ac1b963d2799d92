#pragma once
// Checks of the codes that the document writers are about to write: state codes and
// abbreviations, IBGE municipality codes, SUFRAMA, CNPJ, CPF and state registration,
// and the address number. None of them raises for bad input.
#include <string>
#include <string_view>

namespace dfe {

// One of the 27 IBGE state codes, or 90 / 91.
[[nodiscard]] bool CodigoUFValido(int codigo);
// A state abbreviation or "EX" (abroad), compared with case.
[[nodiscard]] bool UFValida(std::string_view uf);
[[nodiscard]] bool CodigoMunicipioValido(int codigo);
[[nodiscard]] bool InscricaoSuframaValida(std::string_view inscricao);
[[nodiscard]] bool CNPJValido(std::string_view cnpj);
[[nodiscard]] bool CPFValido(std::string_view cpf);
[[nodiscard]] bool InscricaoEstadualValida(std::string_view ie, std::string_view uf);
// The trimmed number; with the flag, a one- or two-digit number is zero-filled to three.
std::string FormatarNumeroEndereco(bool ajustar, std::string_view numero);

}  // namespace dfe
