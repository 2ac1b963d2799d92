/*
 * Turns UTF-8 text into code points and back, with Windows-1252 as the fallback for bytes that are
 * not UTF-8. Sequencia is the shared recogniser: Decodificar, Contar and Valido walk the text with
 * it and differ in what they do when it gives 0. Decodificar reads that byte through DeAnsi,
 * Contar counts it as one character and Valido gives up. Encoding a text decoded through the
 * fallback gives UTF-8 sequences, not the original bytes.
 */
#include "dfe/util/Utf8.h"

namespace dfe::utf8 {
namespace {

// 0x80-0x9F of Windows-1252; 0 marks the five unassigned codes (kept as the C1 control).
constexpr char32_t kCp1252Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The bounds test comes first, so a sequence cut off by the end of the text fails instead of being
// read past it.
bool Continuacao(std::string_view s, std::size_t k) {
  return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
}

// Length of the valid sequence at i, 0 when the byte there does not start one.
std::size_t Sequencia(std::string_view s, std::size_t i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII. C3 A9 gives
  // (3 << 6) | 0x29 = 0xE9.
  if (b0 >= 0xC2 && b0 <= 0xDF && Continuacao(s, i + 1)) {
    c = (static_cast<char32_t>(b0 & 0x1F) << 6) | b(1);
    return 2;
  }
  if (b0 >= 0xE0 && b0 <= 0xEF && Continuacao(s, i + 1) && Continuacao(s, i + 2)) {
    c = (static_cast<char32_t>(b0 & 0x0F) << 12) | (b(1) << 6) | b(2);
    // Overlong forms and surrogates have the right bit pattern but are not valid UTF-8. c is
    // already set here, so callers must go by the length.
    if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4 && Continuacao(s, i + 1) && Continuacao(s, i + 2) && Continuacao(s, i + 3)) {
    c = (static_cast<char32_t>(b0 & 0x07) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
    if (c < 0x10000 || c > 0x10FFFF) return 0;
    return 4;
  }
  return 0;
}

}  // namespace

char32_t DeAnsi(unsigned char b) {
  // 0x80 gives 0x20AC; an unassigned code such as 0x81 falls through and keeps its value.
  if (b >= 0x80 && b <= 0x9F && kCp1252Alto[b - 0x80] != 0) return kCp1252Alto[b - 0x80];
  return b;
}

unsigned char ParaAnsi(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i)
    if (kCp1252Alto[i] == c && c != 0) return static_cast<unsigned char>(0x80 + i);
  if (c >= 0x80 && c <= 0x9F) return static_cast<unsigned char>(c);  // unassigned codes pass through
  return '?';
}

std::u32string Decodificar(std::string_view s) {
  std::u32string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t c = 0;
    std::size_t n = Sequencia(s, i, c);
    // Moves on by a single byte: in E9 61 the E9 is read from the code page and the "a" after it
    // is still decoded.
    if (n == 0) {
      r.push_back(DeAnsi(static_cast<unsigned char>(s[i])));
      ++i;
    } else {
      r.push_back(c);
      i += n;
    }
  }
  return r;
}

std::size_t Contar(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) {
    char32_t c = 0;
    const std::size_t k = Sequencia(s, i, c);
    i += k == 0 ? 1 : k;
  }
  return n;
}

std::string Codificar(char32_t c) {
  std::string r;
  if (c < 0x80) {
    r.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    r.push_back(static_cast<char>(0xC0 | (c >> 6)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    r.push_back(static_cast<char>(0xE0 | (c >> 12)));
    r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    r.push_back(static_cast<char>(0xF0 | (c >> 18)));
    r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return r;
}

std::string Codificar(std::u32string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char32_t c : s) r += Codificar(c);
  return r;
}

bool Valido(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    char32_t c = 0;
    std::size_t n = Sequencia(s, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::u32string Aparar(std::u32string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] <= U' ') ++a;
  while (b > a && s[b - 1] <= U' ') --b;
  return std::u32string(s.substr(a, b - a));
}

// The casts matter where char is signed: a byte from 0x80 up would be negative and would be
// trimmed as if it were a blank.
std::string Aparar(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace dfe::utf8
