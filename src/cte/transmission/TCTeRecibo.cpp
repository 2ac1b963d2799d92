#include "cte/transmission/TCTeRecibo.h"

#include "cte/transmission/TZORoCTe.h"
#include "dfe/util/Datas.h"

namespace cte {

TCTeRecibo::TCTeRecibo(TZORoCTe& owner, TConhecimentos& conhecimentos) : TCTeRetRecepcao(owner, conhecimentos) {
  Clear();
}

void TCTeRecibo::Clear() {
  // The protocols of a previous reply were never given to the documents.
  ProtDFe.clear();
  TCTeRetRecepcao::Clear();
  Status = stCTeRecibo;
}

bool TCTeRecibo::TratarResposta() {
  (void)TCTeRetRecepcao::TratarResposta();
  return cStat == 104;
}


void TCTeRecibo::ConcluirServico() { FPCTe.SetStatus(stCTeIdle); }

}  // namespace cte
