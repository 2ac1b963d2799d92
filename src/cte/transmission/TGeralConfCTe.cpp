/*
 * Keeps the CT-e document model and its numeric code in step, also when settings are copied from
 * another object.
 */
#include "cte/transmission/TGeralConfCTe.h"

#include <cstdlib>

#include "cte/model/ConversaoCTeServicos.h"

namespace cte {

void TGeralConfCTe::SetModeloDF(TModeloCTe valor) {
  FModeloDF = valor;
  FModeloDFCodigo = std::atoi(ModeloCTeParaTexto(valor).c_str());
}

void TGeralConfCTe::Assign(const dfe::TGeralConf& origem) {
  dfe::TGeralConf::Assign(origem);
  // A source that is not a TGeralConfCTe passes on its base settings alone; model and version stay
  // as they were.
  if (const auto* o = dynamic_cast<const TGeralConfCTe*>(&origem)) {
    SetModeloDF(o->ModeloDF());
    VersaoDF = o->VersaoDF;
  }
}

}  // namespace cte
