#pragma once
// One kind of valuables carried under a GTV of an event.
#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/Currency.h"

namespace cte {

class TInfEspecieCollectionItem {
 public:
  TEspecie tpEspecie = teNumerario;
  vx::Currency vEspecie;
};

}  // namespace cte
