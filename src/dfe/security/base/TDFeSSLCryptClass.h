#pragma once
// Base of the certificate and signature back-ends: the order in which a
// certificate source is chosen, the PFX file and download loaders, the data of
// the loaded certificate, and the certificate properties answered on demand.
#include <istream>
#include <string>

#include "dfe/base/SSLTipos.h"
#include "dfe/security/base/TDadosCertificado.h"
#include "dfe/security/base/TListaCertificados.h"

namespace platform::crypto {
struct Pkcs12Content;
}

namespace dfe {

class TDFeSSLBase;

class TDFeSSLCryptClass {
 public:
  explicit TDFeSSLCryptClass(TDFeSSLBase& ssl);
  virtual ~TDFeSSLCryptClass() = default;
  TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
  TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

  [[nodiscard]] virtual std::string ClassName() const { return "TDFeSSLCryptClass"; }

  // The loaded certificate with its key and chain, what the HTTPS transport
  // presents as client certificate; null in the base.
  virtual const platform::crypto::Pkcs12Content* CertContextWinApi() { return nullptr; }
  virtual std::string CertPFXData();
  virtual void CarregarCertificadoDeArquivoPFX();
  virtual void CarregarCertificadoDeURLPFX();
  virtual void CarregarCertificadoDeDadosPFX();
  virtual void CarregarCertificadoDeNumeroSerie();
  virtual void PreencherDadosCertificado() {}
  virtual void Clear();
  virtual std::string Versao() { return ""; }
  // Raw digest of the stream, or with assina the PKCS#1 v1.5 signature of it.
  virtual std::string CalcHash(std::istream& aStream, TSSLDgst digest, bool assina);
  virtual bool ValidarHash(std::istream& aStream, TSSLDgst digest, const std::string& hash, bool assinado);
  virtual void DescarregarCertificado();
  virtual std::string SelecionarCertificado();
  virtual void LerCertificadosStore();
  virtual bool CarregarCertificadoPublico(const std::string& dadosX509Base64);

  void CarregarCertificado();
  void CarregarCertificadoSeNecessario();
  void GarantirDadosCertificado();

  std::string CertNumeroSerie();
  std::string CertIssuerName();
  std::string CertCertificadora();
  vx::TDateTime CertDataVenc();
  std::string CertSubjectName();
  std::string CertRazaoSocial();
  std::string CertCNPJ();
  TSSLTipoCertificado CertTipo();

  [[nodiscard]] TDadosCertificado& DadosCertificado() { return FDadosCertificado; }
  [[nodiscard]] TListaCertificados& ListaCertificados() { return FListaCertificados; }
  [[nodiscard]] bool CertificadoLido() const { return FCertificadoLido; }

 protected:
  [[noreturn]] void NaoSuportado(const std::string& operacao) const;
  TDFeSSLBase& FSSL;
  TDadosCertificado FDadosCertificado;
  TListaCertificados FListaCertificados;
  bool FCertificadoLido = false;
};

}  // namespace dfe
