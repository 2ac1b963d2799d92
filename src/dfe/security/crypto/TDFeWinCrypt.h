#pragma once
// The certificate and signature back-end of the fiscal-document road, over the
// program's certificate store (folders of PKCS#12 files, platform::crypto):
// finds the company certificate by serial number or opens PFX data, fills the
// certificate data, lists the store, offers the selection list, computes
// digests, signs with the certificate's private key and verifies RSA
// signatures. Keys live in memory only; nothing is written to any key store.
#include <optional>
#include <string>

#include "dfe/security/base/TDFeSSLCryptClass.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Pkcs12.h"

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

  // The loaded certificate; none when not loaded.
  [[nodiscard]] const std::optional<platform::crypto::Pkcs12Content>& Certificado() const { return FCertificado; }

 private:
  platform::crypto::CertStore AbrirStore();
  platform::crypto::DigestAlgorithm Algoritmo(TSSLDgst digest) const;
  void LerDadosDoContexto(TDadosCertificado& dados, const platform::crypto::StoreEntry* entrada,
                          const platform::crypto::Pkcs12Content& cert, bool detectarTipo);

  std::optional<platform::crypto::Pkcs12Content> FCertificado;
  std::string FPFXCache;
};

}  // namespace dfe
