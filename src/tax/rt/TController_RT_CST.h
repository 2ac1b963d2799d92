#pragma once
// Reads of the reform CSTs.
#include <memory>
#include <string>

#include "framework/dao/ivxDAO.h"
#include "tax/rt/TRT_CST.h"

namespace tax::rt {

class TController_RT_CST {
 public:
  static vx::ivxDAO<TRT_CST>::Ptr GetDao();
  // The first row with that code (compared as given); an empty entity when none.
  static std::unique_ptr<TRT_CST> Get(const std::string& CST);
};

}  // namespace tax::rt
