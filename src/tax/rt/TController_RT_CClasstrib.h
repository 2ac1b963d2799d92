#pragma once
// Reads of the reform tax classifications.
#include <memory>
#include <string>

#include "framework/dao/ivxDAO.h"
#include "tax/rt/TRT_CClasstrib.h"

namespace tax::rt {

class TController_RT_CClasstrib {
 public:
  static vx::ivxDAO<TRT_CClasstrib>::Ptr GetDao();
  // The first row with that code (compared as given); an empty entity when none.
  static std::unique_ptr<TRT_CClasstrib> Get(const std::string& cclasstrib);
  // Whether that classification requires the regular regime (false when unknown).
  static bool ExigeTribRegular(const std::string& cclasstrib);
};

}  // namespace tax::rt
