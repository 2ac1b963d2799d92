#pragma once
// Asks the authority of the configured state whether its CT-e services are in
// operation (107, or 113 for a scheduled stop); the caller reads cStat and
// xMotivo.
#include <string>

#include "cte/transmission/TCTeWebService.h"
#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TCTeStatusServico : public TCTeWebService {
 public:
  explicit TCTeStatusServico(TZORoCTe& owner) : TCTeWebService(owner) { Clear(); }

  std::string versao;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  vx::TDateTime dhRecbto;
  int TMed = 0;
  vx::TDateTime dhRetorno;
  std::string xObs;

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeStatusServico"; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMensagemLog() override;
  std::string GerarMensagemErro(const std::exception&) override;
};

}  // namespace cte
