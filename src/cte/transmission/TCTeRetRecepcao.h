#pragma once
// Receipt query of the lot reception: asks for the result of a lot while the
// authority is still processing it (105), waiting between requests through a
// function tests replace, then stores each protocol in its document and
// builds its processed form as the synchronous reception does.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cte/transmission/TCTeWebService.h"
#include "cte/transmission/TProcDFe.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TConhecimentos;

struct TProtDFeCollectionItem {
  TProcDFe prot{"", "", "", ""};
  std::string XMLprotDFe;
};

class TCTeRetRecepcao : public TCTeWebService {
 public:
  TCTeRetRecepcao(TZORoCTe& owner, TConhecimentos& conhecimentos);

  std::string Recibo;
  std::string Protocolo;
  std::string ChaveCTe;
  std::string versao;
  dfe::TZORoTipoAmbiente TpAmb = dfe::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  int cUF = 0;
  std::string xMotivo;
  int cMsg = 0;
  std::string xMsg;
  std::string nRec;
  std::vector<TProtDFeCollectionItem> ProtDFe;
  // Waits the given milliseconds; the thread sleeps unless replaced.
  std::function<void(std::uint32_t)> Esperar;

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeRetRecepcao"; }
  // Repeats the query while the lot is being processed; true when at least
  // one document of the collection ends confirmed.
  bool ExecutarConsultaRecibo();

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMensagemLog() override;
  void ConcluirServico() override {}

 private:
  bool TratarRespostaFinal();

  TConhecimentos& FConhecimentos;
};

}  // namespace cte
