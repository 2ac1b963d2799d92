#pragma once
// Client of the authority's event reception: writes, signs and validates one
// event of the component's event list (the one at Indice), sends it, reads the
// reply and, when the event is registered, stores the processed event
// (procEventoCTe) beside the list's result. Each event travels in a request of
// its own: the authority answers one result per request.
#include <cstdint>
#include <memory>
#include <string>

#include "cte/transmission/TCTeWebService.h"
#include "cte/transmission/TRetEventoCTe.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TEventoCTe;
class TInfEventoCollectionItem;

class TCTeEnvEvento : public TCTeWebService {
 public:
  TCTeEnvEvento(TZORoCTe& owner, TEventoCTe& evento);
  ~TCTeEnvEvento() override;

  int64_t idLote = 0;
  // Position in the list of the event this run sends.
  int32_t Indice = 0;
  int cStat = 0;
  std::string xMotivo;
  dfe::TZORoTipoAmbiente TpAmb = dfe::taHomologacao;

  [[nodiscard]] TEventoCTe& Evento() { return FEvento; }
  [[nodiscard]] TRetEventoCTe& EventoRetorno() { return *FEventoRetorno; }

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeEnvEvento"; }

  [[nodiscard]] static bool cStatRegistrado(int c) { return c == 134 || c == 135 || c == 136; }
  // The processed event of a signed eventoCTe and the reply's result element,
  // built with the DOM from what was sent and what came back.
  [[nodiscard]] static std::string MontarProcEvento(const std::string& eventoAssinado, const std::string& resultado,
                                                    const std::string& versao);
  // Name of the processed-event file of an event Id ("ID" + 6-digit code + key
  // + sequence); empty for any Id that is not letters and digits of that form.
  [[nodiscard]] static std::string NomeArquivoProcEvento(const std::string& id);

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  void DefinirEnvelopeSoap() override;
  void EnviarDados() override;
  bool TratarResposta() override;
  std::string GerarMensagemLog() override;
  std::string GerarMensagemErro(const std::exception&) override;

 private:
  TInfEventoCollectionItem& Atual();
  void RegistrarResultado(TInfEventoCollectionItem& item, const TRetInfEvento& r);

  TEventoCTe& FEvento;
  std::unique_ptr<TRetEventoCTe> FEventoRetorno;
};

}  // namespace cte
