#include "cte/transmission/TWebServices.h"

#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TZORoCTe.h"

namespace cte {

TWebServices::TWebServices(TZORoCTe& owner)
    : FOwner(owner), FStatusServico(owner), FEnviar(owner, owner.Conhecimentos()), FEnvioWebService(owner) {}

bool TWebServices::Envia(std::int64_t lote, bool sincrono) { return Envia(std::to_string(lote), sincrono); }

bool TWebServices::Envia(const std::string& lote, bool sincrono) {
  FEnviar.Clear();
  FEnviar.Lote = lote;
  FEnviar.Sincrono = sincrono;
  if (!FEnviar.Executar()) FEnviar.RaiseErro(FEnviar.Msg);
  // The receipt query of the lot form joins with the query services.
  return true;
}

bool TWebServices::EnviaOS(std::int64_t lote) { return EnviaOS(std::to_string(lote)); }

bool TWebServices::EnviaOS(const std::string& lote) {
  FEnviar.Clear();
  FEnviar.Lote = lote;
  if (!FEnviar.Executar()) FEnviar.RaiseErro(FEnviar.Msg);
  return true;
}

}  // namespace cte
