#pragma once
// Reads of the price components of a CT-e.
#include <memory>

#include "cte/management/core/TCteOutrosValores.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteOutrosValores {
 public:
  static vx::ivxDAO<TCteOutrosValores>::Ptr GetDao();
  // Copies of the CT-e's rows in key order; an empty list when there are none.
  static std::unique_ptr<vx::TvxEntidadeLista<TCteOutrosValores>> ListarPorCte(int32_t codcte);
};

}  // namespace cte::gestao
