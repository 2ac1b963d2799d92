#pragma once
// Substitution data, in infCTeNorm and, for the CT-e Simplificado, under the root.
// indAlteraToma starts as tiNao.
#include <string>

#include "cte/model/TTomaICMS.h"
#include "cte/model/TTomaNaoICMS.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TInfCteSub {
 public:
  std::string chCte;
  std::string refCteAnu;
  TTomaICMS tomaICMS;
  TTomaNaoICMS tomaNaoICMS;
  dfe::TIndicador indAlteraToma = dfe::tiNao;
};

}  // namespace cte
