#pragma once
// What a report takes from the module list it was opened from: the grid's columns (in
// their visual order, with widths and visibility) and the dataset behind it, whose
// SELECT is the report's data source.
#include <string>
#include <vector>

#include "app/kit/TColunaGrid.h"
#include "platform/db/Params.h"

namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TDBGridC;
}

namespace app::reports {

struct TGradeModulo {
  std::vector<kit::TColunaGrid> colunas;
  const platform::dataset::DataSet* dados = nullptr;
  std::string sql;  // the list query's text; empty when the dataset is not a query
  platform::db::Params params;

  [[nodiscard]] static TGradeModulo DaGrade(kit::TDBGridC& grade);
};

}  // namespace app::reports
