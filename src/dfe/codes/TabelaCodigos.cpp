#include "dfe/codes/TabelaCodigos.h"

#include <cstdint>

namespace dfe {
namespace {

// Next code point of a UTF-8 text; a byte that does not start a valid sequence is
// taken alone, so that texts in another encoding still compare byte by byte.
char32_t ProximoCodigo(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto continuacao = [&](std::size_t k) {
    return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
  };
  if (b0 >= 0xC2 && b0 <= 0xDF && continuacao(i + 1)) {
    char32_t c = ((b0 & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
    i += 2;
    return c;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && continuacao(i + 1) && continuacao(i + 2)) {
    char32_t c = ((b0 & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3F);
    i += 3;
    return c;
  }
  ++i;
  return b0 < 0x80 ? b0 : 0x110000 + b0;  // stray byte: kept apart from every code point
}

char32_t Dobrar(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

}  // namespace

bool TextoIgualSemCaixa(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    if (Dobrar(ProximoCodigo(a, i)) != Dobrar(ProximoCodigo(b, j))) return false;
  return i == a.size() && j == b.size();
}

}  // namespace dfe
