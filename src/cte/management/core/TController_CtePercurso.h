#pragma once
// Reads of the route states of a CT-e.
#include <memory>

#include "cte/management/core/TCtePercurso.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CtePercurso {
 public:
  static vx::ivxDAO<TCtePercurso>::Ptr GetDao();
  // Copies of the CT-e's rows in key order; an empty list when there are none.
  static std::unique_ptr<vx::TvxEntidadeLista<TCtePercurso>> ListarPorCte(int32_t codcte);
};

}  // namespace cte::gestao
