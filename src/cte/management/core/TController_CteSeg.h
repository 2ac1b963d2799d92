#pragma once
// Reads of the insurances of a CT-e.
#include <memory>

#include "cte/management/core/TCteSeg.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteSeg {
 public:
  static vx::ivxDAO<TCteSeg>::Ptr GetDao();
  // Copies of the CT-e's rows in key order; an empty list when there are none.
  static std::unique_ptr<vx::TvxEntidadeLista<TCteSeg>> ListarPorCte(int32_t codcte);
};

}  // namespace cte::gestao
