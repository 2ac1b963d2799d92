#pragma once
// General options of a fiscal-document component: the security back-ends (and
// their preset), the emission form, the alert format and text clean-up.
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/base/SSLTipos.h"

namespace dfe {

class TConfiguracoes;

class TGeralConf {
 public:
  explicit TGeralConf(TConfiguracoes& owner) : FConfiguracoes(owner) {}
  virtual ~TGeralConf() = default;
  TGeralConf(const TGeralConf&) = delete;
  TGeralConf& operator=(const TGeralConf&) = delete;

  static constexpr const char* kFormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

  [[nodiscard]] TSSLLib SSLLib() const { return FSSLLib; }
  [[nodiscard]] TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
  [[nodiscard]] TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
  [[nodiscard]] TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
  // A preset sets the three back-ends; libCustom leaves them.
  void SetSSLLib(TSSLLib valor);
  // Each back-end goes to the facade first (which may refuse it), then the
  // preset is recalculated from the three.
  void SetSSLCryptLib(TSSLCryptLib valor);
  void SetSSLHttpLib(TSSLHttpLib valor);
  void SetSSLXmlSignLib(TSSLXmlSignLib valor);

  TZORoTipoEmissao FormaEmissao = teNormal;
  [[nodiscard]] int FormaEmissaoCodigo() const;
  bool Salvar = true;
  bool ExibirErroSchema = true;
  // The stored template, or the default when it is empty or holds no field.
  [[nodiscard]] std::string FormatoAlerta() const;
  void SetFormatoAlerta(const std::string& valor) { FFormatoAlerta = valor; }
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  bool ValidarDigest = true;

  virtual void Assign(const TGeralConf& origem);

 protected:
  TConfiguracoes& FConfiguracoes;

 private:
  void RecalcularSSLLib();
  TSSLLib FSSLLib = libNone;
  TSSLCryptLib FSSLCryptLib = cryNone;
  TSSLHttpLib FSSLHttpLib = httpNone;
  TSSLXmlSignLib FSSLXmlSignLib = xsNone;
  bool FRecalcular = true;
  std::string FFormatoAlerta = kFormatoAlertaPadrao;
};

}  // namespace dfe
