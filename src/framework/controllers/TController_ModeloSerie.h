#pragma once
// Reads of the model-and-series register.
#include <memory>
#include <string>

#include "framework/controllers/TModeloSerie.h"
#include "framework/dao/ivxDAO.h"

namespace vx {

class TController_ModeloSerie {
 public:
  static ivxDAO<TModeloSerie>::Ptr GetDao();
  // The series of that code; an empty entity when there is none.
  static std::unique_ptr<TModeloSerie> Get(int32_t codmodeloserie);
  // Its model ("57", "67"); empty for a code of 0 or below (nothing is read) and
  // for a code no series has.
  static std::string GetModelo(int32_t codmodeloserie);
};

}  // namespace vx
