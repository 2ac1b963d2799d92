#pragma once
// Reads of the MDF-e vehicle register.
#include <memory>

#include "framework/controllers/TMdfeVeiculo.h"
#include "framework/dao/ivxDAO.h"

namespace vx {

class TController_MdfeVeiculo {
 public:
  static ivxDAO<TMdfeVeiculo>::Ptr GetDao();
  // The vehicle of that code; an empty entity when there is none.
  static std::unique_ptr<TMdfeVeiculo> Get(int32_t codveiculomdfe);
};

}  // namespace vx
