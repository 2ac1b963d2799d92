#pragma once
// Reader of the service-status reply; any root name is accepted, only the
// children's names count.
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TRetConsStatServ {
 public:
  explicit TRetConsStatServ(std::string tagGrupoMsg) : tagGrupoMsg(std::move(tagGrupoMsg)) {}

  std::string versao;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  vx::TDateTime dhRecbto;
  int tMed = 0;
  vx::TDateTime dhRetorno;
  std::string xObs;
  std::string tagGrupoMsg;
  std::string XmlRetorno;

  // True when every field was read; never raises (fields read before a
  // failure keep their values).
  bool LerXml();
};

}  // namespace cte
