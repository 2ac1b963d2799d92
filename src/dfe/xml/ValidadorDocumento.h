#pragma once
// Check digits of the Brazilian company (CNPJ) and person (CPF) registrations,
// as the field writers need them: a verdict only. The CNPJ may carry letters in
// its first twelve places (alphanumeric CNPJ); each character weighs its code
// minus 48. Empty texts, wrong lengths and runs of one repeated digit are
// invalid.
#include <string_view>

namespace dfe::validador {

bool CNPJValido(std::string_view cnpj);
bool CPFValido(std::string_view cpf);

}  // namespace dfe::validador
