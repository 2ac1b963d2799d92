/*
 * Fills a fixed-width record field by field, at positions that count from 1 and include both ends.
 * The public setters first bring their value to the exact width (text padded with spaces, numbers
 * and documents with zeros) and then write it through Colocar, which checks the range and keeps
 * the record's length unchanged. They return the record so that calls chain, and they may run in
 * any order, a later one overwriting an earlier one where they overlap.
 */
#include "platform/boleto/TRegistroCnab.h"

#include <array>
#include <cctype>
#include <cstdio>

#include "platform/boleto/EBoletoException.h"
#include "platform/boleto/TDigitos.h"

namespace platform::boleto {

namespace {

// Base letter of the Latin-1 letters U+00C0..U+00FF ('\0' where there is none).
constexpr std::array<char, 64> kBaseLatin1{
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // C0-CF
    'D', 'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   'S',  // D0-DF
    'A', 'A', 'A', 'A', 'A', 'A', 'A', 'C', 'E', 'E', 'E', 'E', 'I', 'I', 'I', 'I',  // E0-EF
    'D', 'N', 'O', 'O', 'O', 'O', 'O', 0,   'O', 'U', 'U', 'U', 'U', 'Y', 0,   'Y',  // F0-FF
};

std::string Datas(vx::TDate data, bool ano4) {
  // A missing date is written as zeros, which keeps the field's width.
  if (data.IsZero()) return std::string(ano4 ? 8 : 6, '0');
  const auto p = data.Parts();
  char b[16];
  if (ano4)
    std::snprintf(b, sizeof b, "%02d%02d%04d", p.day, p.month, p.year);
  else
    std::snprintf(b, sizeof b, "%02d%02d%02d", p.day, p.month, p.year % 100);
  return b;
}

}  // namespace

// Produces one ASCII character for each input character, so that a position in the record equals a
// byte: "João" becomes "JOAO". Characters without a base letter become a space.
std::string TRegistroCnab::Normalizar(std::string_view t) {
  std::string r;
  r.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c < 0x80) {
      // Control characters such as line breaks become spaces, since they would break the record's
      // layout.
      r += c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(std::toupper(c));
      ++i;
      continue;
    }
    // One character of UTF-8: its length from the lead byte; a broken sequence
    // counts as one character.
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    for (std::size_t k = 1; k < n; ++k)
      if (i + k >= t.size() || (static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) {
        // Only the lead byte is consumed then, and the bytes after it are examined afresh.
        n = 1;
        break;
      }
    char base = ' ';
    if (n == 2) {
      // The two bytes give the code point: "ç" is C3 A7, which makes E7, entry 39 of the table,
      // 'C'.
      const unsigned ponto = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(t[i + 1]) & 0x3Fu);
      if (ponto >= 0xC0 && ponto <= 0xFF && kBaseLatin1[ponto - 0xC0]) base = kBaseLatin1[ponto - 0xC0];
      else if (ponto == 0xAA) base = 'A';  // ª
      else if (ponto == 0xBA) base = 'O';  // º
    }
    r += base;
    i += n;
  }
  return r;
}

void TRegistroCnab::Colocar(std::size_t de, std::size_t ate, const std::string& valor) {
  // The width must match exactly, because a longer or shorter value would shift every field after
  // it.
  if (de < 1 || ate < de || ate > texto_.size() || valor.size() != ate - de + 1)
    throw EBoletoException("Posição " + std::to_string(de) + "-" + std::to_string(ate) + " fora do registro");
  texto_.replace(de - 1, valor.size(), valor);
}

TRegistroCnab& TRegistroCnab::Alfa(std::size_t de, std::size_t ate, std::string_view texto) {
  const std::size_t n = ate - de + 1;
  std::string v = Normalizar(texto);
  // Text longer than the field is cut without an error, unlike numbers and documents, which raise.
  // Normalizing comes first so that the cut counts characters and cannot split a UTF-8 sequence.
  v.resize(n, ' ');
  Colocar(de, ate, v);
  return *this;
}

TRegistroCnab& TRegistroCnab::Num(std::size_t de, std::size_t ate, std::string_view digitos, std::string_view campo) {
  Colocar(de, ate, TDigitos::Zeros(digitos, ate - de + 1, campo));
  return *this;
}

TRegistroCnab& TRegistroCnab::Num(std::size_t de, std::size_t ate, std::int64_t valor, std::string_view campo) {
  // A minus sign would otherwise be reported as a character that is not a digit.
  if (valor < 0) throw EBoletoException(std::string(campo) + " negativo");
  return Num(de, ate, std::to_string(valor), campo);
}

std::string TRegistroCnab::LetrasDigitos(std::string_view documento) {
  std::string v;
  // Punctuation is dropped but letters are kept, so a document number containing letters keeps its
  // full length.
  for (char c : Normalizar(documento))
    if (std::isalnum(static_cast<unsigned char>(c))) v += c;
  return v;
}

char TRegistroCnab::TipoInscricao(std::string_view documento, std::string_view campo) {
  // Only the length decides: 11 characters give '1' (CPF) and 14 give '2' (CNPJ). Check digits are
  // not verified.
  const std::size_t n = LetrasDigitos(documento).size();
  if (n == 11) return '1';
  if (n == 14) return '2';
  throw EBoletoException(std::string(campo) + " sem CNPJ/CPF válido: \"" + std::string(documento) + "\"");
}

TRegistroCnab& TRegistroCnab::Documento(std::size_t de, std::size_t ate, std::string_view documento,
                                        std::string_view campo) {
  const std::size_t n = ate - de + 1;
  const std::string v = LetrasDigitos(documento);
  if (v.size() > n) throw EBoletoException(std::string(campo) + " longo demais: \"" + std::string(documento) + "\"");
  // An 11-character CPF in a 14-place field gets three zeros on the left. Zeros cannot be used
  // here, as it refuses letters.
  Colocar(de, ate, std::string(n - v.size(), '0') + v);
  return *this;
}

TRegistroCnab& TRegistroCnab::Data8(std::size_t de, vx::TDate data) {
  Colocar(de, de + 7, Datas(data, true));
  return *this;
}

TRegistroCnab& TRegistroCnab::Data6(std::size_t de, vx::TDate data) {
  Colocar(de, de + 5, Datas(data, false));
  return *this;
}

TRegistroCnab& TRegistroCnab::Fixo(std::size_t de, std::string_view texto) {
  // The end follows from the text's length, and the text is written as given, without Normalizar.
  // An empty text gives an end before the start, which Colocar refuses.
  Colocar(de, de + texto.size() - 1, std::string(texto));
  return *this;
}

}  // namespace platform::boleto
