#pragma once
// Reads of the CFOP register.
#include <memory>

#include "framework/controllers/TCfop.h"
#include "framework/dao/ivxDAO.h"

namespace vx {

class TController_CFOP {
 public:
  static ivxDAO<TCfop>::Ptr GetDao();
  static std::unique_ptr<TCfop> Get(int32_t codcfop);
};

}  // namespace vx
