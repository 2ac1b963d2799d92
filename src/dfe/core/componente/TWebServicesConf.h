#pragma once
// Web-service options: state, environment, proxy, time-outs, retries and the
// services table text. Proxy, time-out and TLS settings go to the facade as
// soon as they change.
#include <cstdint>
#include <string>
#include <vector>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/base/SSLTipos.h"
#include "dfe/util/TTimeZoneConf.h"

namespace dfe {

class TConfiguracoes;

class TWebServicesConf {
 public:
  explicit TWebServicesConf(TConfiguracoes& owner);
  virtual ~TWebServicesConf() = default;
  TWebServicesConf(const TWebServicesConf&) = delete;
  TWebServicesConf& operator=(const TWebServicesConf&) = delete;

  bool Visualizar = false;
  [[nodiscard]] const std::string& UF() const { return FUF; }
  [[nodiscard]] int UFCodigo() const { return FUFCodigo; }
  // Only the 27 state abbreviations, exactly; anything else changes nothing.
  void SetUF(const std::string& valor);
  TZORoTipoAmbiente Ambiente = taHomologacao;
  [[nodiscard]] int AmbienteCodigo() const { return Ambiente == taProducao ? 1 : 2; }

  [[nodiscard]] const std::string& ProxyHost() const { return FProxyHost; }
  [[nodiscard]] const std::string& ProxyPort() const { return FProxyPort; }
  [[nodiscard]] const std::string& ProxyUser() const { return FProxyUser; }
  [[nodiscard]] const std::string& ProxyPass() const { return FProxyPass; }
  void SetProxyHost(const std::string& valor);
  void SetProxyPort(const std::string& valor);
  void SetProxyUser(const std::string& valor);
  void SetProxyPass(const std::string& valor);

  std::uint32_t AguardarConsultaRet = 0;
  [[nodiscard]] int Tentativas() const { return FTentativas; }
  void SetTentativas(int valor) { FTentativas = valor <= 0 ? 5 : valor; }
  [[nodiscard]] std::uint32_t IntervaloTentativas() const { return FIntervaloTentativas; }
  void SetIntervaloTentativas(std::uint32_t valor) { FIntervaloTentativas = valor < 1000 ? 1000 : valor; }
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;

  // The services table's lines once loaded.
  [[nodiscard]] const std::vector<std::string>& Params() const { return FParams; }
  void SetParams(const std::vector<std::string>& linhas) { FParams = linhas; }

  [[nodiscard]] int TimeOut() const { return FTimeOut; }
  void SetTimeOut(int valor);
  [[nodiscard]] bool TimeOutPorThread() const { return FTimeOutPorThread; }
  void SetTimeOutPorThread(bool valor);
  [[nodiscard]] TSSLType SSLType() const { return FSSLType; }
  void SetSSLType(TSSLType valor);
  // PEM bundle of the authorities trusted for the services' servers besides
  // the system store; by default ICP-Brasil.pem in the user's FretixCTe data
  // folder (used when it exists).
  [[nodiscard]] const std::string& ArquivoCA() const { return FArquivoCA; }
  void SetArquivoCA(const std::string& valor);

  std::string QuebradeLinha = "|";
  TTimeZoneConf TimeZoneConf;
  std::string ResourceName = "ZORoServicos";

  // Fills Params from the file that may replace the carried table, else from
  // the carried table.
  virtual void LerParams();
  [[nodiscard]] virtual std::string LerParamsDeArquivo();
  [[nodiscard]] virtual std::string LerParamsDeRecurso();
  virtual void Assign(const TWebServicesConf& origem);

  // Folder of the tables the program carries beside its executable.
  static std::string PastaRecursos();

 protected:
  TConfiguracoes& FConfiguracoes;

 private:
  std::string FUF = "SP";
  int FUFCodigo = 35;
  std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
  int FTentativas = 5;
  std::uint32_t FIntervaloTentativas = 1000;
  std::vector<std::string> FParams;
  int FTimeOut = 5000;
  bool FTimeOutPorThread = false;
  TSSLType FSSLType = LT_TLSv1_2;
  std::string FArquivoCA;
};

}  // namespace dfe
