#pragma once
// Which certificate the component uses and its password. Changed values go to
// the facade at once; the password is held only in memory.
#include <string>
#include <string_view>

#include "platform/crypto/SecretText.h"

namespace dfe {

class TConfiguracoes;

class TCertificadosConf {
 public:
  explicit TCertificadosConf(TConfiguracoes& owner) : FConfiguracoes(owner) {}
  virtual ~TCertificadosConf() = default;
  TCertificadosConf(const TCertificadosConf&) = delete;
  TCertificadosConf& operator=(const TCertificadosConf&) = delete;

  [[nodiscard]] const std::string& URLPFX() const { return FURLPFX; }
  [[nodiscard]] const std::string& ArquivoPFX() const { return FArquivoPFX; }
  [[nodiscard]] const std::string& DadosPFX() const { return FDadosPFX; }
  [[nodiscard]] const std::string& NumeroSerie() const { return FNumeroSerie; }
  void SetURLPFX(const std::string& valor);
  void SetArquivoPFX(const std::string& valor);
  void SetDadosPFX(const std::string& valor);
  // Stored without blanks, upper-cased.
  void SetNumeroSerie(const std::string& valor);

  // Setting the same password again does nothing; a new one goes to the
  // facade. Nothing ever writes it to a file.
  [[nodiscard]] const platform::crypto::SecretText& Senha() const { return FSenha; }
  void SetSenha(std::string_view valor);

  bool VerificarValidade = true;

  // Whether any certificate source is named.
  [[nodiscard]] bool CertificadoInformado() const {
    return !FNumeroSerie.empty() || !FDadosPFX.empty() || !FArquivoPFX.empty();
  }

  virtual void Assign(const TCertificadosConf& origem);

 protected:
  TConfiguracoes& FConfiguracoes;

 private:
  std::string FURLPFX, FArquivoPFX, FDadosPFX, FNumeroSerie;
  platform::crypto::SecretText FSenha;
};

}  // namespace dfe
