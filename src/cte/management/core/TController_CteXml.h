#pragma once
// Reads and writes of the stored outcome of a CT-e (table xmlcte).
#include <memory>
#include <string>

#include "cte/management/core/TCteXml.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteXml {
 public:
  static vx::ivxDAO<TCteXml>::Ptr GetDao();
  // The CT-e's row (the first with that codcte), or an empty one (empty key).
  static std::unique_ptr<TCteXml> Get(int32_t codcte);
  // Inserts or updates the row by its key.
  static void Salvar(TCteXml& xml);
  // Sets status of the CT-e's rows; without a row nothing changes.
  static void AtualizarStatus(int32_t codcte, const std::string& status);
};

}  // namespace cte::gestao
