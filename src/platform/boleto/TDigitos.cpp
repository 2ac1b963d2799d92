/*
 * Computes check digits and fits digit texts into fixed widths for the barcode and record code.
 * Characters are compared with '0' to '9' directly, so the result does not depend on the locale.
 */
#include "platform/boleto/TDigitos.h"

#include "platform/boleto/EBoletoException.h"

namespace platform::boleto {

int TDigitos::SomaPonderada(std::string_view digitos, const std::vector<int>& pesosDaDireita) {
  int soma = 0;
  std::size_t k = 0;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it, ++k) {
    if (*it < '0' || *it > '9') throw EBoletoException("Dígito inválido em \"" + std::string(digitos) + "\"");
    // The weights start again when they run out, so the list must not be empty.
    soma += (*it - '0') * pesosDaDireita[k % pesosDaDireita.size()];
  }
  return soma;
}

int TDigitos::Modulo10(std::string_view digitos) {
  int soma = 0;
  int peso = 2;
  for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
    if (*it < '0' || *it > '9') throw EBoletoException("Dígito inválido em \"" + std::string(digitos) + "\"");
    const int p = (*it - '0') * peso;
    // For "85" the 5 gives 10, counted as 1 + 0, and the 8 gives 8; the sum 9 makes the digit 1.
    soma += p / 10 + p % 10;
    peso = peso == 2 ? 1 : 2;
  }
  // The outer remainder turns 10 into 0 when the sum is already a multiple of 10.
  return (10 - soma % 10) % 10;
}

int TDigitos::DigitoGeral(std::string_view digitos43) {
  if (digitos43.size() != 43) throw EBoletoException("Código de barras sem 43 dígitos para o dígito geral");
  const int d = 11 - SomaPonderada(digitos43, {2, 3, 4, 5, 6, 7, 8, 9}) % 11;
  // A remainder of 0 gives 11 and a remainder of 1 gives 10; neither is used as a digit, so both
  // become 1.
  return d == 0 || d == 10 || d == 11 ? 1 : d;
}

std::string TDigitos::SomenteDigitos(std::string_view texto) {
  std::string r;
  for (char c : texto)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

bool TDigitos::SoDigitos(std::string_view texto) {
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string TDigitos::Zeros(std::string_view texto, std::size_t tamanho, std::string_view campo) {
  if (!SoDigitos(texto))
    throw EBoletoException(std::string(campo) + " deve ter somente dígitos: \"" + std::string(texto) + "\"");
  // Leading zeros are dropped only while the text is too long: "00123" in four places becomes
  // "0123", while "12345" is refused. An empty text passes and yields all zeros.
  std::size_t i = 0;
  while (i + tamanho < texto.size() && texto[i] == '0') ++i;
  const std::string_view resto = texto.substr(i);
  if (resto.size() > tamanho)
    throw EBoletoException(std::string(campo) + " com mais de " + std::to_string(tamanho) + " dígitos: \"" +
                           std::string(texto) + "\"");
  return std::string(tamanho - resto.size(), '0') + std::string(resto);
}

}  // namespace platform::boleto
