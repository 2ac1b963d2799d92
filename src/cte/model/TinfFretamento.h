#pragma once
#include "cte/model/EnumeracoesCTe.h"
#include "framework/types/TDateTime.h"

namespace cte {

class TinfFretamento {
 public:
  TtpFretamento tpFretamento = tfNenhum;
  vx::TDateTime dhViagem;
};

}  // namespace cte
