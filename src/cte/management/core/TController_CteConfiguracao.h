#pragma once
// The CT-e configuration row (table configuracaocte).
#include <memory>

#include "cte/management/core/TCteConfiguracao.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteConfiguracao {
 public:
  static vx::ivxDAO<TCteConfiguracao>::Ptr GetDao();
  // The first row, or an empty configuration when the table has none.
  static std::unique_ptr<TCteConfiguracao> Get();
};

}  // namespace cte::gestao
