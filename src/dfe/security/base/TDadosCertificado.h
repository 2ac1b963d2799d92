#pragma once
// The data of one certificate: serial, holder, CNPJ (or CPF), validity, type.
#include <string>
#include <string_view>

#include "dfe/base/SSLTipos.h"
#include "platform/types/TDateTime.h"

namespace dfe {

class TDadosCertificado {
 public:
  void Clear();

  std::string ThumbPrint;
  std::string Certificadora;
  std::string CNPJ;
  vx::TDateTime DataVenc;
  std::string NumeroSerie;
  std::string RazaoSocial;
  TSSLTipoCertificado Tipo = tpcDesconhecido;
  std::string DERBase64;
  vx::TDateTime DataInicioValidade;

  [[nodiscard]] const std::string& SubjectName() const { return FSubjectName; }
  [[nodiscard]] const std::string& IssuerName() const { return FIssuerName; }
  // A new subject also sets RazaoSocial and CNPJ; a new issuer sets Certificadora.
  void SetSubjectName(const std::string& valor);
  void SetIssuerName(const std::string& valor);

  // "CN=" ... ":" followed by 14 characters of a valid CNPJ or CPF, else "".
  static std::string GetCNPJFromSubjectName(std::string_view subjectName);
  // From "CN=" to the first ":" after it, else the first ",", else the end.
  static std::string GetRazaoSocialFromSubjectName(std::string_view subjectName);
  // From "CN=" to the first "RFB" after it, else the first ",", else the end; trimmed.
  static std::string GetCertificadoraFromIssuerName(std::string_view issuerName);

 private:
  std::string FSubjectName;
  std::string FIssuerName;
};

}  // namespace dfe
