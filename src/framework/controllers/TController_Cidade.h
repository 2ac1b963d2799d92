#pragma once
// Reads of the city register.
#include <memory>
#include <string>

#include "framework/controllers/TCidade.h"
#include "framework/dao/ivxDAO.h"

namespace vx {

class TController_Cidade {
 public:
  static ivxDAO<TCidade>::Ptr GetDao();
  // The city of that code; an empty entity when there is none.
  static std::unique_ptr<TCidade> Get(int32_t codcidade);
  // Its state; empty when there is no such city.
  static std::string GetUF(int32_t codcidade);
};

}  // namespace vx
