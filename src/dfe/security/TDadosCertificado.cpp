/*
 * Derives the holder's name, the holder's CNPJ or CPF and the certifier's name from the subject
 * and issuer names of a certificate. The two setters store the full name and refresh the fields
 * derived from it; the extraction functions take the text after the first CN= and give an empty
 * string when there is none.
 */
#include "dfe/security/TDadosCertificado.h"

#include <cctype>

namespace dfe {

namespace {

std::string Aparar(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

bool DigitosVerificadoresOk(const std::string& d, int tamanho) {
  // Modulo-11 check digits of CNPJ (weights 2..9 cycling) and CPF (2..n).
  for (char c : d)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  // This also rejects an empty text before d[0] is read below.
  if (static_cast<int>(d.size()) != tamanho) return false;
  if (d.find_first_not_of(d[0]) == std::string::npos) return false;  // all digits equal
  // The second pass includes the first check digit in its sum, so the order matters.
  for (int pos = tamanho - 2; pos < tamanho; ++pos) {
    int soma = 0;
    for (int i = 0; i < pos; ++i) {
      // For a CNPJ the weights run 5,4,3,2,9,...,2 and then 6,5,4,3,2,9,...,2; for a CPF 10 down
      // to 2 and then 11 down to 2.
      const int peso = tamanho == 14 ? 2 + (pos - 1 - i) % 8 : pos + 1 - i;
      soma += (d[i] - '0') * peso;
    }
    // For 11222333000181 the first sum is 102, remainder 3, digit 8; the second is 120, remainder
    // 10, digit 1. Remainders 0 and 1 would give 11 and 10, both written as 0.
    int dv = 11 - soma % 11;
    if (dv >= 10) dv = 0;
    if (d[pos] - '0' != dv) return false;
  }
  return true;
}

}  // namespace

void TDadosCertificado::Clear() {
  *this = TDadosCertificado();
}

void TDadosCertificado::SetSubjectName(const std::string& valor) {
  if (valor == FSubjectName) return;
  FSubjectName = valor;
  RazaoSocial = GetRazaoSocialFromSubjectName(valor);
  CNPJ = GetCNPJFromSubjectName(valor);
}

void TDadosCertificado::SetIssuerName(const std::string& valor) {
  if (valor == FIssuerName) return;
  FIssuerName = valor;
  Certificadora = GetCertificadoraFromIssuerName(valor);
}

std::string TDadosCertificado::GetCNPJFromSubjectName(std::string_view subjectName) {
  const size_t cn = subjectName.find("CN=");
  if (cn == std::string_view::npos) return "";
  const size_t dp = subjectName.find(':', cn);
  if (dp == std::string_view::npos) return "";
  std::string r;
  for (char c : subjectName.substr(dp + 1, 14))
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128)
      r += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!DigitosVerificadoresOk(r, 14) && !DigitosVerificadoresOk(r, 11)) return "";
  return r;
}

std::string TDadosCertificado::GetRazaoSocialFromSubjectName(std::string_view subjectName) {
  const size_t cn = subjectName.find("CN=");
  if (cn == std::string_view::npos) return "";
  const size_t inicio = cn + 3;
  // "CN=EMPRESA LTDA:11222333000181" gives "EMPRESA LTDA"; without a colon the name ends at the
  // comma, or at the end of the text.
  size_t fim = subjectName.find(':', inicio);
  if (fim == std::string_view::npos) fim = subjectName.find(',', inicio);
  if (fim == std::string_view::npos) fim = subjectName.size();
  return std::string(subjectName.substr(inicio, fim - inicio));
}

std::string TDadosCertificado::GetCertificadoraFromIssuerName(std::string_view issuerName) {
  const size_t cn = issuerName.find("CN=");
  if (cn == std::string_view::npos) return "";
  const size_t inicio = cn + 3;
  size_t fim = issuerName.find("RFB", inicio);
  if (fim == std::string_view::npos) fim = issuerName.find(',', inicio);
  if (fim == std::string_view::npos) fim = issuerName.size();
  // Cutting "AC EXEMPLO RFB G1" before RFB leaves a trailing blank, which is trimmed here.
  return Aparar(issuerName.substr(inicio, fim - inicio));
}

}  // namespace dfe
