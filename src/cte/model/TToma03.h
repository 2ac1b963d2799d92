/*
 * Carries just the choice Toma, which reads tmRemetente until assigned.
 */
#pragma once
#include "cte/model/EnumeracoesCTe.h"

namespace cte {

class TToma03 {
 public:
  TzcteTomador Toma = tmRemetente;
};

}  // namespace cte
