#pragma once
// Modal data of a CT-e Simplificado: road, air and waterway groups of its own,
// distinct from those of infCTeNorm.
#include "cte/model/TAereo.h"
#include "cte/model/TAquav.h"
#include "cte/model/TRodo.h"

namespace cte {

class TinfModal {
 public:
  TRodo rodo;
  TAereo aereo;
  TAquav aquav;
};

}  // namespace cte
