#pragma once
// The issuing company as the CT-e service reads it.
#include <memory>

#include "cte/management/core/TEmitenteDFe.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_EmitenteDFe {
 public:
  static vx::ivxDAO<TEmitenteDFe>::Ptr GetDao();
  // The company's issuer (company 0: the single issuing company of the
  // database), or an empty one.
  static std::unique_ptr<TEmitenteDFe> GetPorEmpresa(int32_t empresa_id);
};

}  // namespace cte::gestao
