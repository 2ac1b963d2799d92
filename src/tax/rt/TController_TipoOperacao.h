#pragma once
// Reads of the operation types.
#include <cstdint>
#include <string>

#include "framework/dao/ivxDAO.h"
#include "tax/rt/TTipoOperacao.h"

namespace tax::rt {

class TController_TipoOperacao {
 public:
  static vx::ivxDAO<TTipoOperacao>::Ptr GetDao();
  // The classification the operation type of that id brings (only that column
  // is read); empty for id 0 (nothing is read), for an id no row has and for a
  // type without classification.
  static std::string GetCClassTrib(int32_t id);
};

}  // namespace tax::rt
