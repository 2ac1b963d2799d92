/*
 * Builds the configuration through the base factory, then overrides its INI section and the
 * services resource name.
 */
#include "cte/transmission/TConfiguracoesCTe.h"

namespace cte {

std::unique_ptr<TConfiguracoesCTe> TConfiguracoesCTe::Criar(dfe::TZORoDFe* owner) {
  std::unique_ptr<TConfiguracoesCTe> c = dfe::TConfiguracoes::Criar<TConfiguracoesCTe>(owner);
  c->SessaoIni = "CTe";
  c->WebServices().ResourceName = "ZORoCTeServicos";
  return c;
}

}  // namespace cte
