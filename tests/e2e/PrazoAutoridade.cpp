// Apart from the windows: the document tree's issuer group is named like Qt's
// keyword macro, which the windows' headers turn on.
#include "PrazoAutoridade.h"

#include "AcessoServico.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/transmission/TZORoCTe.h"

namespace e2e {

std::unique_ptr<cte::gestao::TvxCTe> ServicoComPrazoLongo() {
  auto s = std::make_unique<cte::gestao::TvxCTe>(0, true);
  cte::gestao::TvxCTeAcesso(*s).Componente().Configuracoes().WebServices().SetTimeOut(120000);
  return s;
}

}  // namespace e2e
