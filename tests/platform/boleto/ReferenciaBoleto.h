#pragma once
// Check digits and the due factor worked out again on the test side, straight from the
// banks' manuals and written apart from the component (other weight orders, other
// loops, calendar arithmetic of the standard library), so a slip in either shows.
#include <chrono>
#include <string>
#include <vector>

namespace fxtest::boleto {

// Each digit times 2, 1, 2, ... from the right, a product above 9 reduced by 9.
inline int RefModulo10(const std::string& s) {
  int soma = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t daDireita = s.size() - 1 - i;
    int p = (s[i] - '0') * (daDireita % 2 == 0 ? 2 : 1);
    if (p > 9) p -= 9;
    soma += p;
  }
  return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

// Weights 2..9 from the right, as a table built from the left.
inline int RefSoma29(const std::string& s) {
  int soma = 0;
  for (std::size_t i = 0; i < s.size(); ++i) soma += (s[i] - '0') * (2 + static_cast<int>((s.size() - 1 - i) % 8));
  return soma;
}

// General digit of the barcode: 11 - remainder; 0, 10 and 11 become 1.
inline int RefDigitoGeral(const std::string& codigo44) {
  const std::string sem = codigo44.substr(0, 4) + codigo44.substr(5);
  const int d = 11 - RefSoma29(sem) % 11;
  return (d == 0 || d == 10 || d == 11) ? 1 : d;
}

// Banco do Brasil: the same digit as weights 9..2 with the remainder as digit, here
// taken as weights 2..9 and 11 - remainder (10 is "X", 11 is "0").
inline std::string RefDigitoBB(const std::string& numero) {
  const int d = 11 - RefSoma29(numero) % 11;
  if (d == 10) return "X";
  if (d == 11) return "0";
  return std::to_string(d);
}

// Caixa: weights 2..9 from the right, 11 - remainder, above 9 is 0.
inline int RefDigitoCaixa(const std::string& numero) {
  const int d = 11 - RefSoma29(numero) % 11;
  return d > 9 ? 0 : d;
}

// Bradesco: wallet + number, weights 2..7 from the right; remainder 0 is 0, 1 is "P".
inline std::string RefDigitoBradesco(const std::string& carteira2, const std::string& numero11) {
  const std::string s = carteira2 + numero11;
  int soma = 0;
  int peso = 2;
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    soma += (*it - '0') * peso;
    peso = peso == 7 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  return r == 0 ? "0" : r == 1 ? "P" : std::to_string(11 - r);
}

// Sicoob: cooperative (4) + client (10) + number (7), weights 3, 1, 9, 7 from the left.
inline int RefDigitoSicoob(const std::string& coop4, const std::string& cliente10, const std::string& numero7) {
  const std::string s = coop4 + cliente10 + numero7;
  const int pesos[] = {3, 1, 9, 7};
  int soma = 0;
  for (std::size_t i = 0; i < s.size(); ++i) soma += (s[i] - '0') * pesos[i % 4];
  const int r = soma % 11;
  return r == 0 || r == 1 ? 0 : 11 - r;
}

// Days since 07/10/1997 with the count starting again at 1000 after 9999.
inline int RefFator(int ano, int mes, int dia) {
  using namespace std::chrono;
  const int dias = (sys_days(year{ano} / mes / dia) - sys_days(year{1997} / 10 / 7)).count();
  int f = dias;
  while (f > 9999) f -= 9000;
  return f;
}

inline std::string Zeros(const std::string& s, std::size_t n) { return std::string(n - s.size(), '0') + s; }

// Deterministic digit strings for the tables.
inline std::vector<std::string> Amostras(std::size_t quantas, std::size_t tamanho, unsigned semente) {
  std::vector<std::string> r;
  unsigned x = semente;
  for (std::size_t k = 0; k < quantas; ++k) {
    std::string s;
    for (std::size_t i = 0; i < tamanho; ++i) {
      x = x * 1103515245u + 12345u;
      s += static_cast<char>('0' + (x >> 16) % 10);
    }
    r.push_back(s);
  }
  return r;
}

}  // namespace fxtest::boleto
