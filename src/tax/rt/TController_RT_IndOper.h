#pragma once
// Access to the operation-place indicators and their replacement from the official array.
#include <string>

#include "framework/dao/ivxDAO.h"
#include "tax/rt/TRT_IndOper.h"

namespace tax::rt {

class TController_RT_IndOper {
 public:
  static vx::ivxDAO<TRT_IndOper>::Ptr GetDao();
  // Replaces the whole table with the objects of the array (see SubstituicaoRT).
  static void AtualizarByJson(const std::string& aJson);
};

}  // namespace tax::rt
