#pragma once
// The certificate and signature back-end of the fiscal-document road, over the
// program's certificate store (folders of PKCS#12 files, platform::crypto) and
// the smart cards and tokens of the PKCS#11 modules configured: finds the
// company certificate by serial number or opens PFX data, fills the
// certificate data, lists the store, offers the selection list, computes
// digests, signs with the certificate's private key and verifies RSA
// signatures. A1 keys live in memory only; nothing is written to any key
// store. An A3 key stays on its token, which gets the password as its PIN
// once per process and certificate and forgets it when the last holder
// unloads.
#include <optional>
#include <string>

#include "dfe/security/base/TDFeSSLCryptClass.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Pkcs12.h"
#include "platform/crypto/TokenStore.h"

namespace dfe {

class TDFeWinCrypt : public TDFeSSLCryptClass {
 public:
  explicit TDFeWinCrypt(TDFeSSLBase& ssl);
  ~TDFeWinCrypt() override;

  [[nodiscard]] std::string ClassName() const override { return "TDFeWinCrypt"; }
  const platform::crypto::Pkcs12Content* CertContextWinApi() override;
  std::string CertPFXData() override;
  void CarregarCertificadoDeDadosPFX() override;
  // Among the store's certificates with this serial number, takes one that is
  // within its validity dates and has its private key; when none qualifies,
  // raises saying what each candidate lacks.
  void CarregarCertificadoDeNumeroSerie() override;
  void PreencherDadosCertificado() override;
  std::string Versao() override;
  std::string CalcHash(std::istream& aStream, TSSLDgst digest, bool assina) override;
  // Unsigned: the computed digest must equal hash exactly.
  bool ValidarHash(std::istream& aStream, TSSLDgst digest, const std::string& hash, bool assinado) override;
  void DescarregarCertificado() override;
  std::string SelecionarCertificado() override;
  void LerCertificadosStore() override;
  bool CarregarCertificadoPublico(const std::string& dadosX509Base64) override;
  std::optional<bool> ValidarHashComCertificado(const std::string& dadosX509Base64, std::istream& aStream,
                                                TSSLDgst digest, const std::string& hash) override;

  // The loaded certificate; none when not loaded.
  [[nodiscard]] const std::optional<platform::crypto::Pkcs12Content>& Certificado() const { return FCertificado; }
  // The token of the loaded certificate; none for one of a file.
  [[nodiscard]] const std::optional<platform::crypto::TokenCertificate>& Token() const { return FToken; }

  // The serial numbers of the token certificates whose PIN this process has
  // handed over and not yet cleared, each followed by ",".
  [[nodiscard]] static std::string CertificadosComPIN();

 private:
  platform::crypto::CertStore AbrirStore();
  platform::crypto::TokenStore AbrirTokens();
  platform::crypto::DigestAlgorithm Algoritmo(TSSLDgst digest) const;
  void LerDadosDoContexto(TDadosCertificado& dados, const platform::crypto::Pkcs12Content& cert,
                          const platform::crypto::TokenCertificate* token, bool detectarTipo);
  // The token's key, once the token shows it.
  void ObterChaveDoToken();
  // The loaded token certificate's key for signing; raises what is missing.
  void ExigirChave();

  std::optional<platform::crypto::Pkcs12Content> FCertificado;
  std::optional<platform::crypto::TokenCertificate> FToken;
  // This back-end counts among the holders of the token's login.
  bool FSeguraPIN = false;
  std::string FPFXCache;
};

}  // namespace dfe
