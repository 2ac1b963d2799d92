#pragma once
// Reads and writes of the cargo quantities of a CT-e (table qtdcargacet).
#include <memory>
#include <string>

#include "cte/management/core/TQtdCargaCet.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_QtdCargaCet {
 public:
  static vx::ivxDAO<TQtdCargaCet>::Ptr GetDao();
  // Copies of the CT-e's rows in key order.
  static std::unique_ptr<vx::TvxEntidadeLista<TQtdCargaCet>> ListarPorCte(int32_t codcte);
  static void ExcluirPorCte(int32_t codcte);
  // Adds the quantity to the CT-e's row of that unit and measure type, or
  // inserts such a row holding it.
  static void SomarQuantidade(int32_t codcte, const std::string& unidade, const std::string& tipomedida,
                              double quantidade);
};

}  // namespace cte::gestao
