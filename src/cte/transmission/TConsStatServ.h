#pragma once
// The service-status request (consStatServ + group suffix).
#include <string>

#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TConsStatServ {
 public:
  TConsStatServ(std::string versao, std::string nameSpace, std::string tagGrupoMsg, bool gerarcUF)
      : Versao(std::move(versao)), NameSpace(std::move(nameSpace)), tagGrupoMsg(std::move(tagGrupoMsg)),
        GerarcUF(gerarcUF) {}

  dfe::TZORoTipoAmbiente tpAmb = dfe::taHomologacao;
  int cUF = 0;
  std::string Versao;
  // The whole namespace attribute: name, equals sign and quoted value.
  std::string NameSpace;
  std::string tagGrupoMsg;
  bool GerarcUF;

  [[nodiscard]] std::string GerarXML() const;
  [[nodiscard]] std::string ObterNomeArquivo() const;
};

}  // namespace cte
