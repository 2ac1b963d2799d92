#pragma once
// Check digits of the Brazilian tax registrations: CNPJ (numeric and alphanumeric),
// CPF and the state registrations (IE) by each state's published rule.
// Each check returns the empty text when the registration is valid, otherwise a
// Portuguese message saying what is wrong. Formatting characters (".", "/", "-",
// blanks) are ignored.
#include <string>
#include <string_view>

namespace platform::fiscal {

// Modulo-11 check digit of a text: each character counts as its code minus 48 (digits
// their value, upper-case letters 17 to 42); weights pesoInicial..pesoFinal from the
// rightmost character leftwards, repeating; 0 when the remainder is 0 or 1, else 11 - r.
int Modulo11(std::string_view texto, int pesoInicial = 2, int pesoFinal = 9);

// 14 characters: 12 letters or digits (letters upper-cased) and two check digits.
std::string ValidarCNPJ(std::string_view cnpj);
// 11 digits, the last two check digits.
std::string ValidarCPF(std::string_view cpf);
// State registration of the state with the given abbreviation; "ISENTO" is accepted.
std::string ValidarInscricaoEstadual(std::string_view ie, std::string_view uf);

}  // namespace platform::fiscal
