#pragma once
// Reads of the previous documents of a CT-e.
#include <memory>
#include <string>

#include "cte/management/core/TCteDocAnterior.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteDocAnterior {
 public:
  static vx::ivxDAO<TCteDocAnterior>::Ptr GetDao();
  // Copies of the CT-e's rows in key order; an empty list when there are none.
  static std::unique_ptr<vx::TvxEntidadeLista<TCteDocAnterior>> ListarPorCte(int32_t codcte);
  // Whether the CT-e lists that previous document's key already.
  [[nodiscard]] static bool TemChave(int32_t codcte, const std::string& chave);
};

}  // namespace cte::gestao
