#pragma once
// Client of the authority's protocol query (consSitCTe): the current situation
// of one CT-e by its key, its authorisation protocol, a cancellation and the
// events registered for it. A loaded document of that key receives the
// authorisation protocol (never a cancellation's) and its processed form.
#include <memory>
#include <string>
#include <vector>

#include "cte/transmission/TCTeWebService.h"
#include "cte/transmission/TProcDFe.h"
#include "cte/transmission/TRetCancCTe.h"
#include "cte/transmission/TRetEventoCTe.h"
#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TConhecimentos;
class Conhecimento;
class TRetConsSitCTe;

class TCTeConsulta : public TCTeWebService {
 public:
  TCTeConsulta(TZORoCTe& owner, TConhecimentos& conhecimentos);
  ~TCTeConsulta() override;

  [[nodiscard]] const std::string& CTeChave() const { return FCTeChave; }
  // Accepts a key with or without its "CTe" prefix; raises for an invalid one.
  void SetCTeChave(const std::string& valor);
  bool ExtrairEventos = false;

  // The cancellation's protocol and time when the CT-e is cancelled, else
  // those of the authorisation.
  std::string Protocolo;
  vx::TDateTime DhRecbto;
  std::string XMotivo;
  std::string versao;
  dfe::TZORoTipoAmbiente TpAmb = dfe::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  std::string RetCTeDFe;
  // The authorisation protocol group as the reply carries it.
  TProcDFe protCTe{"", "", "", ""};
  std::string XMLprotCTe;
  TRetCancCTe retCancCTe;
  std::vector<std::unique_ptr<TRetEventoCTe>> procEventoCTe;
  // True when the reply shows the CT-e cancelled (status, group or event).
  bool Cancelado = false;

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeConsulta"; }

  // The registered result of an event of the reply with that key, kind and
  // sequence; null when the reply has none.
  [[nodiscard]] const TRetEventoCTe* EventoRegistrado(const std::string& chave, dfe::TZORoTipoEvento tipo,
                                                      int nSeq) const;

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMensagemLog() override;
  std::string GerarMensagemErro(const std::exception&) override;

 private:
  void AtualizarDocumento(Conhecimento& c);
  void GravarEventos();

  TConhecimentos& FConhecimentos;
  std::string FCTeChave;
};

}  // namespace cte
