/*
 * Decides whether a CNPJ or CPF is well formed: length and character tests come first, then both
 * check digits are recomputed and compared. The second digit is computed over the base plus the
 * recalculated first one. The length test must stay in front, because the helper for repeated
 * characters reads the first character unconditionally.
 */
#include "dfe/xml/ValidadorDocumento.h"

#include <string>

namespace dfe::validador {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }
bool LetraOuDigito(char c) { return Digito(c) || (c >= 'A' && c <= 'Z'); }

bool UmSoCaractere(std::string_view s) { return s.find_first_not_of(s[0]) == std::string_view::npos; }

// Modulo 11 with weights 2..limite from the right, restarting after limite.
int DigitoVerificador(std::string_view base, int limite) {
  int soma = 0, peso = 2;
  for (size_t i = base.size(); i-- > 0;) {
    soma += (static_cast<unsigned char>(base[i]) - '0') * peso;
    peso = peso == limite ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

bool CNPJValido(std::string_view cnpj) {
  if (cnpj.size() != 14) return false;
  for (size_t i = 0; i < 12; ++i)
    if (!LetraOuDigito(cnpj[i])) return false;
  if (!Digito(cnpj[12]) || !Digito(cnpj[13])) return false;
  if (UmSoCaractere(cnpj)) return false;
  const int d1 = DigitoVerificador(cnpj.substr(0, 12), 9);
  const std::string comD1 = std::string(cnpj.substr(0, 12)) + static_cast<char>('0' + d1);
  const int d2 = DigitoVerificador(comD1, 9);
  return cnpj[12] - '0' == d1 && cnpj[13] - '0' == d2;
}

bool CPFValido(std::string_view cpf) {
  if (cpf.size() != 11) return false;
  for (char c : cpf)
    if (!Digito(c)) return false;
  // 11111111111 would pass the arithmetic below, so repeated digits need a test of their own.
  if (UmSoCaractere(cpf)) return false;
  // For 12345678909 the first sum is 210, remainder 1, giving digit 0; with that appended the sum
  // is 255, remainder 2, giving digit 9.
  const int d1 = DigitoVerificador(cpf.substr(0, 9), 11);
  const std::string comD1 = std::string(cpf.substr(0, 9)) + static_cast<char>('0' + d1);
  const int d2 = DigitoVerificador(comD1, 11);
  return cpf[9] - '0' == d1 && cpf[10] - '0' == d2;
}

}  // namespace dfe::validador
