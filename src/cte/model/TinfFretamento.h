/*
 * Pairs a charter type, tfNenhum until chosen, with a trip date-time.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TinfFretamento {
 public:
  TtpFretamento tpFretamento = tfNenhum;
  vx::TDateTime dhViagem;
};

}  // namespace cte
