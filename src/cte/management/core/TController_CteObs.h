#pragma once
// Reads of the remarks of a CT-e.
#include <memory>

#include "cte/management/core/TCteObs.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteObs {
 public:
  static vx::ivxDAO<TCteObs>::Ptr GetDao();
  // Copies of the CT-e's rows in key order; an empty list when there are none.
  static std::unique_ptr<vx::TvxEntidadeLista<TCteObs>> ListarPorCte(int32_t codcte);
};

}  // namespace cte::gestao
