#pragma once
// Reads and writes of the documents carried by a CT-e (table ctenf).
#include <memory>
#include <string>

#include "cte/management/core/TCteNf.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteNf {
 public:
  static vx::ivxDAO<TCteNf>::Ptr GetDao();
  // Copies of the CT-e's rows in key order.
  static std::unique_ptr<vx::TvxEntidadeLista<TCteNf>> ListarPorCte(int32_t codcte);
  static void ExcluirPorCte(int32_t codcte);
  // The first row of the CT-e with that access key, or an empty one; either way
  // its codcte is the given CT-e.
  static std::unique_ptr<TCteNf> GetPorChave(int32_t codcte, const std::string& chaveacesso);
  // Whether the CT-e lists that access key already.
  [[nodiscard]] static bool TemChave(int32_t codcte, const std::string& chaveacesso);
  // Inserts a row with a new key, otherwise updates it.
  static void Salvar(TCteNf& nf);
};

}  // namespace cte::gestao
