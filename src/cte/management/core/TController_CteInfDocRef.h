#pragma once
// Reads of the documents a CT-e OS references.
#include <memory>

#include "cte/management/core/TCteInfDocRef.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteInfDocRef {
 public:
  static vx::ivxDAO<TCteInfDocRef>::Ptr GetDao();
  // Copies of the CT-e's rows in key order; an empty list when there are none.
  static std::unique_ptr<vx::TvxEntidadeLista<TCteInfDocRef>> ListarPorCte(int32_t codcte);
};

}  // namespace cte::gestao
