#pragma once
// One fixed-width record of a remittance file, filled by 1-based positions as the
// banks' manuals number them. Text fields take plain ASCII capitals (accents dropped,
// anything else a blank) and are cut to their width; numeric fields refuse what does
// not fit rather than lose digits.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types/TDateTime.h"

namespace platform::boleto {

class TRegistroCnab {
 public:
  explicit TRegistroCnab(std::size_t tamanho) : texto_(tamanho, ' ') {}

  // Left-aligned text, blanks after.
  TRegistroCnab& Alfa(std::size_t de, std::size_t ate, std::string_view texto);
  // Right-aligned digits, zeros before; raises EBoletoException naming the field.
  TRegistroCnab& Num(std::size_t de, std::size_t ate, std::string_view digitos, std::string_view campo);
  TRegistroCnab& Num(std::size_t de, std::size_t ate, std::int64_t valor, std::string_view campo);
  // The letters and digits of a CNPJ/CPF (punctuation dropped; a CNPJ may hold letters),
  // right-aligned with zeros before.
  TRegistroCnab& Documento(std::size_t de, std::size_t ate, std::string_view documento, std::string_view campo);
  // DDMMAAAA, or zeros for no date.
  TRegistroCnab& Data8(std::size_t de, vx::TDate data);
  // DDMMAA, or zeros for no date.
  TRegistroCnab& Data6(std::size_t de, vx::TDate data);
  // Exactly as given (codes and constants of the layout), already the width.
  TRegistroCnab& Fixo(std::size_t de, std::string_view texto);

  [[nodiscard]] const std::string& Texto() const { return texto_; }

  // The letters and digits of a CNPJ/CPF in capitals.
  [[nodiscard]] static std::string LetrasDigitos(std::string_view documento);
  // '1' for a CPF (11 characters), '2' for a CNPJ (14); raises EBoletoException naming
  // the field for anything else.
  [[nodiscard]] static char TipoInscricao(std::string_view documento, std::string_view campo);

  // The text as a remittance field takes it: ASCII capitals, accented letters without
  // their accent, every other character a blank; counted in characters.
  [[nodiscard]] static std::string Normalizar(std::string_view texto);

 private:
  void Colocar(std::size_t de, std::size_t ate, const std::string& valor);
  std::string texto_;
};

}  // namespace platform::boleto
