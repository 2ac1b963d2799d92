#pragma once
// Access to the presumed-credit codes and their replacement from the official array.
#include <string>

#include "framework/dao/ivxDAO.h"
#include "tax/rt/TRT_CCredPres.h"

namespace tax::rt {

class TController_RT_CCredPres {
 public:
  static vx::ivxDAO<TRT_CCredPres>::Ptr GetDao();
  // Replaces the whole table with the objects of the array (see SubstituicaoRT).
  static void AtualizarByJson(const std::string& aJson);
};

}  // namespace tax::rt
