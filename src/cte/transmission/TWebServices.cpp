#include "cte/transmission/TWebServices.h"

#include "cte/model/EZORoCTeException.h"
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
  if (FEnviar.Sincrono) return true;
  // A lot of the older layouts is only received: its outcome comes with the
  // receipt query, which is not part of this set yet. Reporting success here
  // would pass unprocessed documents for authorised ones.
  throw EZORoCTeException("Lote " + lote + " recebido pela SEFAZ com o recibo " + FEnviar.Recibo +
                          "; o resultado dos CT-e deve ser obtido pela consulta do recibo.");
}

bool TWebServices::EnviaOS(std::int64_t lote) { return EnviaOS(std::to_string(lote)); }

bool TWebServices::EnviaOS(const std::string& lote) {
  FEnviar.Clear();
  FEnviar.Lote = lote;
  if (!FEnviar.Executar()) FEnviar.RaiseErro(FEnviar.Msg);
  return true;
}

}  // namespace cte
