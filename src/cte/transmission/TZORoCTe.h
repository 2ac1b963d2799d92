#pragma once
// The CT-e component: the one object through which the application signs,
// validates, sends and prints CT-e documents. It adds to the fiscal-document
// base the document collection, the service clients, the CT-e configuration,
// the activity status, the rules that pick service addresses and schema files,
// the QR-code and consultation URLs and the FS-DA contingency key.
// Made with dfe::TZORoDFe::Criar<TZORoCTe>().
#include <cstdint>
#include <memory>
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/transmission/IImpressaoDACTE.h"
#include "cte/transmission/TConfiguracoesCTe.h"
#include "cte/model/EnumeracoesCTe.h"
#include "dfe/core/componente/TZORoDFe.h"

namespace cte {

class TCTe;
class TConhecimentos;
class TWebServices;
class TEventoCTe;
class TCTeEnvEvento;

class TZORoCTe : public dfe::TZORoDFe {
 public:
  TZORoCTe();
  ~TZORoCTe() override;

  [[nodiscard]] TConfiguracoesCTe& Configuracoes() {
    return static_cast<TConfiguracoesCTe&>(dfe::TZORoDFe::Configuracoes());
  }
  [[nodiscard]] TConhecimentos& Conhecimentos() { return *FConhecimentos; }
  [[nodiscard]] TWebServices& WebServices() { return *FWebServices; }

  [[nodiscard]] TStatusZORoCTe Status() const { return FStatus; }
  // Fires OnStatusChange only when the value changes.
  void SetStatus(TStatusZORoCTe valor);

  // The linked printer, not owned; null when none.
  [[nodiscard]] IImpressaoDACTE* DACTE() const { return FDACTE; }
  void SetDACTE(IImpressaoDACTE* valor) { FDACTE = valor; }

  std::string GetNomeModeloDFe() override;
  std::string GetNameSpaceURI() override;
  std::string NomeSchemaDoServico(const std::string& nomeServico) override;

  using dfe::TZORoDFe::LerServicoDeParams;
  using dfe::TZORoDFe::LerVersaoDeParams;
  // Address of a service of the configured model, authority and environment.
  void LerServicoDeParams(TLayOutCTe layout, double& versao, std::string& url);
  [[nodiscard]] std::string LerVersaoDeParams(TLayOutCTe layout);
  // Key of the services table for the configured emission form.
  [[nodiscard]] std::string ObterUFServico();

  [[nodiscard]] std::string GetURLConsulta(int cUF, dfe::TZORoTipoAmbiente ambiente, double versao = 0);
  [[nodiscard]] std::string GetURLQRCode(int cUF, dfe::TZORoTipoAmbiente ambiente, dfe::TZORoTipoEmissao tpEmis,
                                         const std::string& chave, double versao = 0);
  [[nodiscard]] std::string GetURLQRCode(const TCTe& documento);

  [[nodiscard]] TSchemaCTe IdentificaSchema(const std::string& xml);
  [[nodiscard]] TSchemaCTe IdentificaSchemaModal(const std::string& xml);
  [[nodiscard]] TSchemaCTe IdentificaSchemaEvento(const std::string&) { return schErro; }
  [[nodiscard]] std::string GerarNomeArqSchema(TLayOutCTe layout, double versao);
  [[nodiscard]] std::string GerarNomeArqSchemaModal(const std::string& xml, double versao);
  [[nodiscard]] std::string GerarNomeArqSchemaEvento(TSchemaCTe schema, double versao);

  [[nodiscard]] static bool cStatConfirmado(int cStat) { return cStat == 100 || cStat == 150; }
  [[nodiscard]] static bool cStatProcessado(int cStat) { return cStat == 100 || cStat == 150; }
  [[nodiscard]] static bool cStatCancelado(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }

  // The 36-digit FS-DA key; raises EZORoCTeException when the document lacks
  // what its first 35 digits need (taker's state or CNPJ/CPF).
  [[nodiscard]] std::string GerarChaveContingencia(const TCTe& documento);

  // Signs, validates and sends the collection; with imprimir, prints every
  // authorised document through the linked printer.
  bool Enviar(std::int64_t lote, bool imprimir = true, bool sincrono = false);
  bool Enviar(const std::string& lote, bool imprimir = true, bool sincrono = false);

  // The event batch and its reception client (created on first use).
  [[nodiscard]] TEventoCTe& EventoCTe();
  [[nodiscard]] TCTeEnvEvento& EnvEvento();
  // Sends every event of the batch, each in its own request and in list
  // order; stops at the first event the authority does not register, raising
  // its reason (earlier events keep their results and files).
  bool EnviarEvento(std::int64_t lote);

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;
  void Inicializar() override;
  friend class dfe::TZORoDFe;

 private:
  std::unique_ptr<TConhecimentos> FConhecimentos;
  std::unique_ptr<TWebServices> FWebServices;
  std::unique_ptr<TEventoCTe> FEventoCTe;
  std::unique_ptr<TCTeEnvEvento> FEnvEvento;
  IImpressaoDACTE* FDACTE = nullptr;
  TStatusZORoCTe FStatus = stCTeIdle;
};

}  // namespace cte
