#pragma once
// The CT-e component: the one object through which the application signs,
// validates, sends and prints CT-e documents. It adds to the fiscal-document
// base the document collection, the service clients, the CT-e configuration,
// the activity status, the rules that pick service addresses and schema files,
// the QR-code and consultation URLs and the FS-DA contingency key. It is the
// component the DACTE printer links to: each side points at the other and is
// told when the other is destroyed.
// Made with dfe::TZORoDFe::Criar<TZORoCTe>().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/transmission/TConfiguracoesCTe.h"
#include "cte/model/EnumeracoesCTe.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "print/core/IComponenteCTe.h"
#include "print/core/TZORoCTeDACTEClass.h"
#include "print/core/TZORoComponent.h"

namespace cte {

class TCTe;
class TConhecimentos;
class TWebServices;
class TEventoCTe;
class TCTeEnvEvento;
class TCTeConsulta;
class TCTeInutilizacao;
class TinutCTe;
class TDistribuicaoDFe;
class TCTeRetRecepcao;

class TZORoCTe : public dfe::TZORoDFe, public print::TZORoComponent, public print::IComponenteCTe {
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
  [[nodiscard]] print::TZORoCTeDACTEClass* DACTE() const { return FDACTE; }
  // Links both ways: the previous printer is let go, the new one pointed back here.
  void SetDACTE(print::TZORoCTeDACTEClass* valor) override;
  [[nodiscard]] print::TZORoCTeDACTEClass* GetDACTE() const override { return FDACTE; }

  // What the linked printer reads of the component.
  [[nodiscard]] int QuantidadeConhecimentos() const override;
  [[nodiscard]] TCTe& ConhecimentoCTe(int indice) override;
  void DefinirNomeArqPDF(int indice, const std::string& arquivo) override;
  [[nodiscard]] std::string QuebradeLinha() override;
  [[nodiscard]] bool ArquivosAdicionarLiteral() override;
  [[nodiscard]] bool ArquivosEmissaoPathCTe() override;
  [[nodiscard]] std::string ArquivosGetPath(const std::string& pasta, const std::string& literal,
                                            const std::string& cnpj, const std::string& ie,
                                            vx::TDateTime data) override;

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
  [[nodiscard]] std::string GerarChaveContingencia(const TCTe& documento) override;

  // Signs, validates and sends the collection; with imprimir, prints every
  // authorised document through the linked printer.
  bool Enviar(std::int64_t lote, bool imprimir = true, bool sincrono = false);
  bool Enviar(const std::string& lote, bool imprimir = true, bool sincrono = false);

  // The event batch and its reception client (created on first use).
  [[nodiscard]] TEventoCTe& EventoCTe();
  [[nodiscard]] TCTeEnvEvento& EnvEvento();
  // The printer reads the events it prints from the batch.
  [[nodiscard]] TInfEventoCollection* EventosCTe() override;
  // Sends every event of the batch, each in its own request and in list
  // order; stops at the first event the authority does not register, raising
  // its reason (earlier events keep their results and files).
  bool EnviarEvento(std::int64_t lote);

  // The protocol query client (created on first use).
  [[nodiscard]] TCTeConsulta& Consulta();
  // Queries the given key (the collection is emptied first) or, with an empty
  // key, every loaded document; raises the query's reason when it fails.
  bool Consultar(const std::string& chave = "", bool extrairEventos = false);
  // Consults and cancels every loaded document; a document the query shows
  // cancelled is reported so without a second request.
  bool Cancelamento(const std::string& justificativa, std::int64_t lote = 0);

  // Number voiding; refused under layout 4.00 before any request.
  [[nodiscard]] TCTeInutilizacao& Inutilizacao();
  // The voiding request the printer prints (created on first use): load a
  // processed voiding into it with LerXML, then ImprimirInutilizacao(PDF).
  [[nodiscard]] TinutCTe& InutCTe();
  [[nodiscard]] TinutCTe* InutilizacaoCTe() override { return &InutCTe(); }
  // Prints of the event batch and of the voiding through the linked DACTE.
  void ImprimirEvento();
  void ImprimirEventoPDF();
  void ImprimirInutilizacao();
  void ImprimirInutilizacaoPDF();
  // The event request text (built when not yet built) into fluxo.
  bool GravarStream(std::string& fluxo);
  // Mails the event batch as "<Id>-procEventoCTe.xml" with its PDF print.
  void EnviarEmailEvento(const std::string& para, const std::string& assunto,
                         const std::vector<std::string>& mensagem, const std::vector<std::string>* cc = nullptr,
                         const std::vector<std::string>* anexos = nullptr,
                         const std::vector<std::string>* responderPara = nullptr);

  // Receipt query of the lot reception (created on first use).
  [[nodiscard]] TCTeRetRecepcao& Retorno();

  // Distribution of documents of interest; raises the reply's reason when it
  // is not 137 or 138. Queries by key are not offered by the authority.
  [[nodiscard]] TDistribuicaoDFe& DistribuicaoDFe();
  bool ExecutarDistribuicaoDFe(int cUFAutor, const std::string& cnpjcpf, const std::string& ultNSU,
                               const std::string& nsu, const std::string& chave);
  bool DistribuicaoDFePorUltNSU(int cUFAutor, const std::string& cnpjcpf, const std::string& ultNSU);
  bool DistribuicaoDFePorNSU(int cUFAutor, const std::string& cnpjcpf, const std::string& nsu);
  bool DistribuicaoDFePorChaveCTe(int cUFAutor, const std::string& cnpjcpf, const std::string& chave);
  bool Inutilizar(const std::string& cnpj, const std::string& justificativa, int ano, int serie, int numeroInicial,
                  int numeroFinal);

 protected:
  std::unique_ptr<dfe::TConfiguracoes> CriarConfiguracoes() override;
  void Inicializar() override;
  // The linked printer is being destroyed: forget it.
  void Notification(print::TZORoComponent* removido) override;
  friend class dfe::TZORoDFe;

 private:
  std::unique_ptr<TConhecimentos> FConhecimentos;
  std::unique_ptr<TWebServices> FWebServices;
  std::unique_ptr<TEventoCTe> FEventoCTe;
  std::unique_ptr<TCTeEnvEvento> FEnvEvento;
  std::unique_ptr<TCTeConsulta> FConsulta;
  std::unique_ptr<TCTeInutilizacao> FInutilizacao;
  std::unique_ptr<TinutCTe> FInutCTe;
  std::unique_ptr<TDistribuicaoDFe> FDistribuicao;
  std::unique_ptr<TCTeRetRecepcao> FRetorno;
  // The reception, an unknown outcome or a duplicate settled by one query.
  bool EnviarConciliando(const std::string& lote, bool sincrono);
  // One query of the key; true when it shows the document authorised.
  bool ConciliarAutorizacao(const std::string& chave);
  // What one query of the event's key found for the event's kind and sequence.
  enum class TConciliacaoEvento {
    // This very event (a correction letter with the same corrections) is
    // registered: its result is recorded in the item.
    Registrado,
    // Another event holds the kind and sequence (another letter's corrections):
    // nothing of it is recorded as this event's; the item's result says 631.
    OutroEvento,
    // The query answered and shows nothing registered there.
    NaoRegistrado,
    // The query got no answer.
    SemResposta
  };
  TConciliacaoEvento ConciliarEvento(int32_t indice);
  print::TZORoCTeDACTEClass* FDACTE = nullptr;
  TStatusZORoCTe FStatus = stCTeIdle;
};

}  // namespace cte
