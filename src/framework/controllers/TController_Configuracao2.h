#pragma once
// Reads of the company settings row.
#include <memory>

#include "framework/controllers/TConfiguracao2.h"
#include "framework/dao/ivxDAO.h"

namespace vx {

class TController_Configuracao2 {
 public:
  static ivxDAO<TConfiguracao2>::Ptr GetDao();
  // The full-screen alert flag; false when there is no row or anything fails.
  static bool AlertaTelaCheia() noexcept;
  static std::unique_ptr<TConfiguracao2> Get();
};

}  // namespace vx
