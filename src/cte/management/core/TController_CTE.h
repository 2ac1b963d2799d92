#pragma once
// Reads and writes of the CT-e rows (table cte).
#include <memory>

#include "cte/management/core/TCTE.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CTE {
 public:
  static vx::ivxDAO<TCTE>::Ptr GetDao();
  // The CT-e of that key, or an empty one (key 0).
  static std::unique_ptr<TCTE> Get(int32_t codcte);
  // Inserts or updates the row by its key; a key of 0 is drawn from the
  // column's sequence and written back into the object.
  static void Salvar(TCTE& cte);
  static void Excluir(int32_t codcte);
  // The highest numerocte of the model/series, whatever the status; 0 when none.
  // It takes no lock: the unique index on model/series and number refuses a
  // second save of the same number.
  static int32_t UltimoNumero(int32_t codmodeloserie);
  // The two columns a transmission writes, each alone, so that what another
  // station saved in the rest of the row meanwhile is kept.
  static void GravarCodigoNumerico(int32_t codcte, int32_t cnf);
  static void GravarEmissao(int32_t codcte, vx::TDateTime datahora);
};

}  // namespace cte::gestao
