/*
 * Derives holder and issuer fields from the name texts of a certificate. The two setters store the
 * text and refresh what depends on it, through static searches that hold no state and give "" when
 * "CN=" is missing.
 */
#include "dfe/security/base/TDadosCertificado.h"

#include "dfe/core/VerificacoesDFe.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace dfe {

void TDadosCertificado::Clear() {
  *this = TDadosCertificado();
}

void TDadosCertificado::SetSubjectName(const std::string& valor) {
  // An unchanged subject leaves the derived fields alone, so a CNPJ filled in from another source
  // survives; a new subject overwrites it, even with "".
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
  // In "CN=LOJA:11222333000181,OU=X" the 14 characters after the colon are "11222333000181", which
  // is returned only if its check passes.
  const std::string r = FiltrarLetrasDigitosMaiusculas(subjectName.substr(dp + 1, 14));
  if (!CNPJValido(r) && !CPFValido(r)) return "";
  return r;
}

std::string TDadosCertificado::GetRazaoSocialFromSubjectName(std::string_view subjectName) {
  const size_t cn = subjectName.find("CN=");
  if (cn == std::string_view::npos) return "";
  const size_t inicio = cn + 3;
  size_t fim = subjectName.find(':', inicio);
  if (fim == std::string_view::npos) fim = subjectName.find(',', inicio);
  if (fim == std::string_view::npos) fim = subjectName.size();
  return std::string(subjectName.substr(inicio, fim - inicio));
}

std::string TDadosCertificado::GetCertificadoraFromIssuerName(std::string_view issuerName) {
  const size_t cn = issuerName.find("CN=");
  if (cn == std::string_view::npos) return "";
  const size_t inicio = cn + 3;
  // "CN=AC EXEMPLO RFB G5,O=X" gives "AC EXEMPLO"; trimming drops the space before "RFB".
  size_t fim = issuerName.find("RFB", inicio);
  if (fim == std::string_view::npos) fim = issuerName.find(',', inicio);
  if (fim == std::string_view::npos) fim = issuerName.size();
  return utf8::Aparar(issuerName.substr(inicio, fim - inicio));
}

}  // namespace dfe
