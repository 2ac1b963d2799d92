#pragma once
// Client of the reception services: sends the signed document of the
// collection (compressed, one per call, synchronous for layout 4.00), reads the
// answer and, for an authorised document, stores the protocol in it and turns
// it into its processed document (cteProc / cteOSProc), saved whole.
//
// Outcomes: true, authorised (problems after the authorisation go to the
// document's AvisoAutorizacao, never to an error); false, answered but not
// authorised (Msg holds the reason); EZORoCTeExceptionResultadoIncerto when the
// request left and no readable answer about this document came back (a
// protocol naming another key counts as none); EZORoCTeExceptionTransporte
// when the request never left.
#include <memory>
#include <string>

#include "cte/transmission/TCTeWebService.h"
#include "cte/transmission/TRetConsSitCTe.h"
#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TConhecimentos;
class Conhecimento;

class TCTeRecepcao : public TCTeWebService {
 public:
  TCTeRecepcao(TZORoCTe& owner, TConhecimentos& conhecimentos);

  std::string Lote;
  std::string Recibo;
  std::string versao;
  dfe::TZORoTipoAmbiente TpAmb = dfe::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  std::string xMotivo;
  vx::TDateTime dhRecbto;
  int TMed = 0;
  std::string Protocolo;
  TVersaoCTe VersaoDF = ve400;
  bool Sincrono = false;
  std::string MsgUnZip;
  // Time the last call spent in the transport (connection, TLS, the request
  // on the wire, the authority's work, the reply), in milliseconds.
  double DuracaoTransporteMs = 0;
  [[nodiscard]] TRetConsSitCTe& CTeRetornoSincrono() { return *FRetornoSincrono; }

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeRecepcao"; }

 protected:
  void PrepararServico() override;
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void EnviarDados() override;
  bool TratarResposta() override;
  void SalvarResposta() override;
  std::string GerarMensagemLog() override;
  // A log hook or message window that fails must not turn an answer already
  // received (possibly an authorisation) into a failed call.
  void RegistrarLog(const std::string& msg, bool exibir) override;

 private:
  [[nodiscard]] TModeloCTe ModeloDoDocumento(Conhecimento& c) const;
  [[nodiscard]] std::string ChaveEnviada();
  // Stores an authorisation in the document sent; returns the notices of what
  // could not be done after it.
  std::string RegistrarAutorizacao(Conhecimento& c);

  TConhecimentos& FConhecimentos;
  std::unique_ptr<TRetConsSitCTe> FRetornoSincrono;
  TModeloCTe FModelo = moCTe;
  bool FRespostaSalva = false;
};

}  // namespace cte
