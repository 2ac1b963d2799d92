/*
 * Turns raw registration, CEP and telephone text into display form. Each formatter strips the
 * value to its digits, or to digits and letters, and then picks a mask by how many characters
 * remain. Nothing is kept between calls. The length tests must come before the slicing and
 * padding, which rely on them.
 */
#include "platform/fiscal/FormatadorDocumento.h"

namespace platform::fiscal {

namespace {

std::string SoDigitos(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c >= '0' && c <= '9') r += c;
  return r;
}

std::string LetrasEDigitos(std::string_view s) {
  std::string r;
  for (char c : s) {
    if (c >= '0' && c <= '9') r += c;
    else if (c >= 'A' && c <= 'Z') r += c;
    else if (c >= 'a' && c <= 'z') r += static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

std::string MascaraCNPJ(const std::string& s) {
  return s.substr(0, 2) + "." + s.substr(2, 3) + "." + s.substr(5, 3) + "/" + s.substr(8, 4) + "-" + s.substr(12, 2);
}

bool TodosDigitos(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string FormatarCNPJCPF(std::string_view valor) {
  const std::string s = LetrasEDigitos(valor);
  // An 11-character value containing a letter fails this test and the next, so it comes back
  // unchanged, punctuation included.
  if (s.size() == 11 && TodosDigitos(s))
    return s.substr(0, 3) + "." + s.substr(3, 3) + "." + s.substr(6, 3) + "-" + s.substr(9, 2);
  if (s.size() == 14) return MascaraCNPJ(s);
  return std::string(valor);
}

std::string FormatarCNPJ(std::string_view valor) {
  std::string s = LetrasEDigitos(valor);
  if (s.size() > 14) return std::string(valor);
  // The test above keeps 14 - size from wrapping round. A value with no letters or digits prints
  // as a mask full of zeros.
  s.insert(0, 14 - s.size(), '0');
  return MascaraCNPJ(s);
}

std::string FormatarCEP(std::string_view valor) {
  std::string s = SoDigitos(valor);
  if (s.empty()) return {};
  if (s.size() > 8) return s;
  // For example, 1310 becomes 01310, then 01310000, and prints 01310-000. The seven digits of
  // 1310100 go straight to the left padding and print 01310-100.
  if (s.size() < 5) s.insert(0, 5 - s.size(), '0');
  if (s.size() == 5)
    s.append(3, '0');
  else
    s.insert(0, 8 - s.size(), '0');
  return s.substr(0, 5) + "-" + s.substr(5);
}

std::string FormatarCEP(std::int64_t valor) {
  if (valor <= 0) return {};
  return FormatarCEP(std::to_string(valor));
}

std::string FormatarFone(std::string_view valor) {
  const std::string todos = SoDigitos(valor);
  const auto inicio = todos.find_first_not_of('0');
  if (inicio == std::string::npos) return {};
  const std::string s = todos.substr(inicio);
  const std::size_t n = s.size();
  auto fim = [&](std::size_t grupo) { return s.substr(n - 4 - grupo, grupo) + "-" + s.substr(n - 4); };
  if (n <= 4) return s;
  if (n <= 8) return s.substr(0, n - 4) + "-" + s.substr(n - 4);
  if (n == 9) return fim(5);
  if (n == 10) {
    // 08001234567 is cut to 8001234567 and prints 0800-123-4567; the same ten digits given without
    // the zero print (80)0123-4567.
    if (inicio > 0 && s[1] == '0' && s[2] == '0')
      return "0" + s.substr(0, 3) + "-" + s.substr(3, 3) + "-" + s.substr(6);
    return "(" + s.substr(0, 2) + ")" + fim(4);
  }
  if (n == 11) return "(" + s.substr(0, 2) + ")" + fim(5);
  if (n == 12) return "+" + s.substr(0, 2) + "(" + s.substr(2, 2) + ")" + fim(4);
  // 5511912345678 has 13 digits, so pais is 2 and it prints +55(11)91234-5678.
  const std::size_t pais = n - 11;
  return "+" + s.substr(0, pais) + "(" + s.substr(pais, 2) + ")" + fim(5);
}

}  // namespace platform::fiscal
