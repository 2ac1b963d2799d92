/*
 * Checks tax registrations by recomputing their check digits and comparing them with the ones
 * given. The public functions first reduce the text to bare characters through Limpar, then test
 * the length, and only then do the weighted sums, because the summing helpers index the string
 * without bounds checks. State registrations go on to IE_SP or IE_Estado, which choose weights and
 * a remainder rule by state. No state is kept between calls, and the first rule that fails decides
 * the message returned.
 */
#include "platform/fiscal/ValidadorDocumento.h"

#include <initializer_list>
#include <vector>

namespace platform::fiscal {
namespace {

// The characters of a registration without its formatting; false when something else is in it.
bool Limpar(std::string_view s, std::string& r, bool letras) {
  // On a false return r still holds the characters read before the bad one, so callers use it only
  // after true.
  r.clear();
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      r.push_back(c);
    } else if (letras && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
      r.push_back(static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c));
    } else if (c != '.' && c != '/' && c != '-' && c != ' ') {
      return false;
    }
  }
  return true;
}

// front() needs a non-empty string; both callers have already checked the exact length.
bool TodosIguais(const std::string& s) { return s.find_first_not_of(s.front()) == std::string::npos; }

int Digito(char c) { return c - '0'; }

// Sum of the digits of s[de..] times the weights, left to right.
int Soma(const std::string& s, std::initializer_list<int> pesos, std::size_t de = 0) {
  int soma = 0;
  std::size_t i = de;
  // Reads one character per weight, so s must hold at least de plus the number of weights. Digits
  // after the last weight are ignored, which lets callers pass the whole registration, check
  // digits included.
  for (int p : pesos) soma += Digito(s[i++]) * p;
  return soma;
}

// 11 - remainder, 0 when the remainder is 0 or 1.
int Resto11(int soma) {
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

// 11 - remainder, 0 when that gives 10 or 11.
int Onze(int soma) {
  // A remainder of 1 gives 10 and a remainder of 0 gives 11, and both become 0. A sum of 40 leaves
  // 7 and gives 4.
  const int d = 11 - soma % 11;
  return d >= 10 ? 0 : d;
}

bool SoDigitos(const std::string& s) { return s.find_first_not_of("0123456789") == std::string::npos; }

const char* kDigitoInvalido = "Dígito verificador inválido";

std::string Tamanho(std::size_t n) { return "Inscrição Estadual deve ter " + std::to_string(n) + " dígitos"; }

std::string Conferir(const std::string& ie, std::size_t pos, int esperado) {
  // An esperado above 9 matches no digit, so such a result always refuses the registration.
  return Digito(ie[pos]) == esperado ? std::string() : kDigitoInvalido;
}

std::string IE_AC_DF(const std::string& ie, std::string_view inicio) {
  if (ie.size() != 13) return Tamanho(13);
  if (ie.compare(0, 2, inicio) != 0) return "Inscrição Estadual deve começar com " + std::string(inicio);
  const int d1 = Onze(Soma(ie, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
  if (Digito(ie[11]) != d1) return kDigitoInvalido;
  // The second digit is summed over twelve digits, the first check digit among them, so that one
  // has to be confirmed beforehand.
  return Conferir(ie, 12, Onze(Soma(ie, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

std::string IE_BA(const std::string& ie) {
  if (ie.size() != 8 && ie.size() != 9) return "Inscrição Estadual deve ter 8 ou 9 dígitos";
  const bool nove = ie.size() == 9;
  // The second digit of a nine-digit registration, or the first of an eight-digit one, selects the
  // modulus: 6, 7 and 9 use modulo 11, the others modulo 10.
  const char decide = nove ? ie[1] : ie[0];
  const bool mod10 = decide == '0' || decide == '1' || decide == '2' || decide == '3' || decide == '4' ||
                     decide == '5' || decide == '8';
  auto dv = [&](int soma) {
    if (mod10) return soma % 10 == 0 ? 0 : 10 - soma % 10;
    return Resto11(soma);
  };
  // The last digit is computed first, over the body; the one before it includes it.
  const std::size_t corpo = ie.size() - 2;
  int s2 = 0;
  // Weights fall from corpo + 1 to 2. For 12345663 the body 123456 gives 7+12+15+16+15+12 = 77, so
  // modulo 10 yields 3, the last digit.
  for (std::size_t i = 0; i < corpo; ++i) s2 += Digito(ie[i]) * static_cast<int>(corpo + 1 - i);
  const int d2 = dv(s2);
  if (Digito(ie[corpo + 1]) != d2) return kDigitoInvalido;
  int s1 = 0;
  // Weights are one higher here, leaving weight 2 for d2. Continuing with 12345663: 98 + 3*2 =
  // 104, which yields 6, the digit before the last.
  for (std::size_t i = 0; i < corpo; ++i) s1 += Digito(ie[i]) * static_cast<int>(corpo + 2 - i);
  s1 += d2 * 2;
  return Conferir(ie, corpo, dv(s1));
}

std::string IE_MG(const std::string& ie) {
  if (ie.size() != 13) return Tamanho(13);
  // First digit: the body with a 0 after the municipality, weights 1 and 2, products' digits added.
  const std::string corpo = ie.substr(0, 3) + "0" + ie.substr(3, 8);
  int soma = 0;
  for (std::size_t i = 0; i < corpo.size(); ++i) {
    const int p = Digito(corpo[i]) * (i % 2 == 0 ? 1 : 2);
    // The largest product is 18, so tens plus units covers every case: 9 * 2 adds 1 + 8 = 9.
    soma += p / 10 + p % 10;
  }
  const int d1 = soma % 10 == 0 ? 0 : 10 - soma % 10;
  if (Digito(ie[11]) != d1) return kDigitoInvalido;
  return Conferir(ie, 12, Resto11(Soma(ie, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})));
}

std::string IE_SP(std::string_view original) {
  std::string ie;
  const bool rural = !original.empty() && (original[0] == 'P' || original[0] == 'p');
  if (!Limpar(rural ? original.substr(1) : original, ie, false)) return "Caracteres inválidos";
  // A remainder of 10 becomes 0 through the final % 10. The lambda reads eight digits of ie, so it
  // is called only after the length has been checked.
  auto d1 = [&] { return Soma(ie, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10; };
  if (rural) {
    if (ie.size() != 12) return "Inscrição de produtor rural deve ter P e 12 dígitos";
    // The rural form has a single check digit, at index 8; the three digits after it are not
    // verified.
    return Conferir(ie, 8, d1());
  }
  if (ie.size() != 12) return Tamanho(12);
  if (Digito(ie[8]) != d1()) return kDigitoInvalido;
  return Conferir(ie, 11, Soma(ie, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10);
}

std::string IE_Estado(const std::string& ie, std::string_view uf) {
  const auto n = ie.size();
  // Shared path for the nine-digit states: checks the length, sums the first eight digits with
  // weights 9 to 2 and lets dv turn the sum into the expected last digit.
  auto nove = [&](auto dv) -> std::string {
    if (n != 9) return Tamanho(9);
    return Conferir(ie, 8, dv(Soma(ie, {9, 8, 7, 6, 5, 4, 3, 2})));
  };
  auto resto11 = [](int s) { return Resto11(s); };
  auto onze = [](int s) { return Onze(s); };
  auto comeca = [&](std::string_view p) { return ie.compare(0, p.size(), p) == 0; };

  if (uf == "AC") return IE_AC_DF(ie, "01");
  if (uf == "DF") return IE_AC_DF(ie, "07");
  if (uf == "AL") {
    // The prefix is judged only when the length is right; otherwise nove reports the length. MA,
    // PA and MS follow the same order.
    if (n == 9 && !comeca("24")) return "Inscrição Estadual deve começar com 24";
    // Multiplying by 10 modulo 11 equals 11 minus the remainder: a remainder of 4 gives 40 % 11 =
    // 7. A result of 10 becomes 0.
    return nove([](int s) { return s * 10 % 11 % 10; });
  }
  if (uf == "AP") {
    if (n != 9) return Tamanho(9);
    if (!comeca("03")) return "Inscrição Estadual deve começar com 03";
    const long faixa = std::stol(ie.substr(0, 8));
    int p = 0, d = 0;
    // The number range picks p, added to the sum, and d, the digit used when the result is 11.
    // Above 3019022 both stay 0.
    if (faixa <= 3017000) {
      p = 5;
    } else if (faixa <= 3019022) {
      p = 9;
      d = 1;
    }
    int dv = 11 - (p + Soma(ie, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
    if (dv == 10) dv = 0;
    if (dv == 11) dv = d;
    return Conferir(ie, 8, dv);
  }
  // Differs from Resto11 only for a body of zeros: the sum 0 gives 11, which no digit can match,
  // so it is refused.
  if (uf == "AM") return nove([](int s) { return s < 11 ? 11 - s : Resto11(s); });
  if (uf == "BA") return IE_BA(ie);
  if (uf == "CE" || uf == "PB" || uf == "PI" || uf == "SE") return nove(onze);
  if (uf == "ES" || uf == "SC") return nove(resto11);
  if (uf == "MA") {
    if (n == 9 && !comeca("12")) return "Inscrição Estadual deve começar com 12";
    return nove(resto11);
  }
  if (uf == "PA") {
    if (n == 9 && !comeca("15")) return "Inscrição Estadual deve começar com 15";
    return nove(resto11);
  }
  if (uf == "MS") {
    if (n == 9 && !comeca("28") && !comeca("50")) return "Inscrição Estadual deve começar com 28 ou 50";
    return nove([](int s) { return s % 11 == 0 ? 0 : (11 - s % 11 > 9 ? 0 : 11 - s % 11); });
  }
  if (uf == "GO") {
    if (n != 9) return Tamanho(9);
    if (!comeca("10") && !comeca("11") && !comeca("15") && !(ie[0] == '2'))
      return "Inscrição Estadual deve começar com 10, 11, 15 ou 20 a 29";
    const long corpo = std::stol(ie.substr(0, 8));
    // This one body is accepted with either 0 or 1 as its check digit, before any sum is made.
    if (corpo == 11094402 && (ie[8] == '0' || ie[8] == '1')) return {};
    const int r = Soma(ie, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    int dv = 11 - r;
    if (r == 0) dv = 0;
    // A remainder of 1 would give 10, which is no digit; bodies from 10103105 to 10119997 then
    // take 1, the rest 0.
    if (r == 1) dv = (corpo >= 10103105 && corpo <= 10119997) ? 1 : 0;
    return Conferir(ie, 8, dv);
  }
  if (uf == "MT") {
    if (n > 11) return Tamanho(11);
    // Shorter registrations are read as having lost leading zeros. The length test above keeps 11
    // - n from wrapping round.
    const std::string t = std::string(11 - n, '0') + ie;
    return Conferir(t, 10, Resto11(Soma(t, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
  }
  if (uf == "MG") return IE_MG(ie);
  if (uf == "PR") {
    if (n != 10) return Tamanho(10);
    if (Digito(ie[8]) != Resto11(Soma(ie, {3, 2, 7, 6, 5, 4, 3, 2}))) return kDigitoInvalido;
    return Conferir(ie, 9, Resto11(Soma(ie, {4, 3, 2, 7, 6, 5, 4, 3, 2})));
  }
  if (uf == "PE") {
    if (n == 14) {
      int dv = 11 - Soma(ie, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
      // Here 10 becomes 0 and 11 becomes 1, unlike Resto11, which gives 0 for both.
      if (dv > 9) dv -= 10;
      return Conferir(ie, 13, dv);
    }
    if (n != 9) return "Inscrição Estadual deve ter 9 ou 14 dígitos";
    if (Digito(ie[7]) != Resto11(Soma(ie, {8, 7, 6, 5, 4, 3, 2}))) return kDigitoInvalido;
    return Conferir(ie, 8, Resto11(Soma(ie, {9, 8, 7, 6, 5, 4, 3, 2})));
  }
  if (uf == "RJ") {
    if (n != 8) return Tamanho(8);
    return Conferir(ie, 7, Resto11(Soma(ie, {2, 7, 6, 5, 4, 3, 2})));
  }
  if (uf == "RN") {
    // The prefix is tested before the length, so a registration wrong in both gets the prefix
    // message.
    if (!comeca("20")) return "Inscrição Estadual deve começar com 20";
    if (n == 9) return Conferir(ie, 8, Soma(ie, {9, 8, 7, 6, 5, 4, 3, 2}) * 10 % 11 % 10);
    if (n == 10) return Conferir(ie, 9, Soma(ie, {10, 9, 8, 7, 6, 5, 4, 3, 2}) * 10 % 11 % 10);
    return "Inscrição Estadual deve ter 9 ou 10 dígitos";
  }
  if (uf == "RS") {
    if (n != 10) return Tamanho(10);
    return Conferir(ie, 9, Onze(Soma(ie, {2, 9, 8, 7, 6, 5, 4, 3, 2})));
  }
  if (uf == "RO") {
    auto dv = [](int s) {
      const int d = 11 - s % 11;
      return d >= 10 ? d - 10 : d;
    };
    // The sum starts at index 3, so in the nine-digit form the first three digits do not affect
    // the check digit.
    if (n == 9) return Conferir(ie, 8, dv(Soma(ie, {6, 5, 4, 3, 2}, 3)));
    if (n != 14) return "Inscrição Estadual deve ter 9 ou 14 dígitos";
    return Conferir(ie, 13, dv(Soma(ie, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
  }
  if (uf == "RR") {
    if (n != 9) return Tamanho(9);
    if (!comeca("24")) return "Inscrição Estadual deve começar com 24";
    // The remainder of 9 is itself the digit, from 0 to 8, so a registration ending in 9 is
    // refused.
    return Conferir(ie, 8, Soma(ie, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
  }
  if (uf == "TO") {
    if (n == 9) return nove(resto11);
    if (n != 11) return "Inscrição Estadual deve ter 9 ou 11 dígitos";
    const std::string tipo = ie.substr(2, 2);
    if (tipo != "01" && tipo != "02" && tipo != "03" && tipo != "99") return "Tipo de empresa inválido";
    // The two type digits take no part in the sum. Without them nine digits remain, and the check
    // digit moves from index 10 to 8.
    const std::string corpo = ie.substr(0, 2) + ie.substr(4);
    return Conferir(corpo, 8, Resto11(Soma(corpo, {9, 8, 7, 6, 5, 4, 3, 2})));
  }
  return "UF inválida: " + std::string(uf);
}

}  // namespace

int Modulo11(std::string_view texto, int pesoInicial, int pesoFinal) {
  int soma = 0, peso = pesoInicial;
  for (auto i = texto.size(); i > 0; --i) {
    soma += (static_cast<unsigned char>(texto[i - 1]) - 48) * peso;
    // With the default weights, twelve characters get 5 4 3 2 9 8 7 6 5 4 3 2 from left to right.
    // An empty text sums to 0 and returns 0.
    peso = peso >= pesoFinal ? pesoInicial : peso + 1;
  }
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

std::string ValidarCNPJ(std::string_view cnpj) {
  std::string c;
  if (!Limpar(cnpj, c, true)) return "CNPJ com caracteres inválidos";
  if (c.size() != 14) return "CNPJ deve ter 14 caracteres";
  // Must precede the comparison below: Digito is meaningful only for 0 to 9, and letters are
  // allowed in the first twelve places only.
  if (!SoDigitos(c.substr(12))) return "Dígitos verificadores do CNPJ devem ser numéricos";
  if (TodosIguais(c)) return "CNPJ inválido";
  if (Modulo11(c.substr(0, 12)) != Digito(c[12]) || Modulo11(c.substr(0, 13)) != Digito(c[13]))
    return "Dígito verificador do CNPJ inválido";
  return {};
}

std::string ValidarCPF(std::string_view cpf) {
  std::string c;
  if (!Limpar(cpf, c, false)) return "CPF com caracteres inválidos";
  if (c.size() != 11) return "CPF deve ter 11 dígitos";
  // Repeated digits can satisfy the arithmetic: nine 1s sum to 54, remainder 10, digit 1; ten sum
  // to 65, again digit 1. They need their own refusal.
  if (TodosIguais(c)) return "CPF inválido";
  // Weights up to 11 never wrap over nine or ten digits, unlike the default limit of 9.
  if (Modulo11(c.substr(0, 9), 2, 11) != Digito(c[9]) || Modulo11(c.substr(0, 10), 2, 11) != Digito(c[10]))
    return "Dígito verificador do CPF inválido";
  return {};
}

std::string ValidarInscricaoEstadual(std::string_view ie, std::string_view uf) {
  std::string t;
  for (char c : ie)
    if (c != ' ') t.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  if (t == "ISENTO") return {};
  // The P form goes to IE_SP whole, because Limpar without letters would reject the P below.
  if (uf == "SP" && !t.empty() && t[0] == 'P') return IE_SP(t);
  std::string digitos;
  // The empty case must stop here: MT pads on the left, and eleven zeros would pass its check.
  if (!Limpar(t, digitos, false) || digitos.empty()) return "Inscrição Estadual com caracteres inválidos";
  if (uf == "SP") return IE_SP(digitos);
  return IE_Estado(digitos, uf);
}

}  // namespace platform::fiscal
