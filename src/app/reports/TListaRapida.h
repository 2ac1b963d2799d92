#pragma once
// The quick list of a search form: whatever its grid shows, in the grid's column
// order, widths and font, on the report template; odd lines always shaded; a
// currency column as "R$ 1.234,56"; the search and filter texts in a framed footer
// line when there are any.
#include <QFont>
#include <memory>
#include <string>
#include <vector>

#include "app/kit/TColunaGrid.h"
#include "app/reports/TModeloRelatorio.h"
#include "platform/report/TRelatorio.h"

namespace platform::dataset {
class DataSet;
}

namespace app::reports {

class TListaRapida {
 public:
  // cabecalho.titulo is the module name: the title reads "Relatório de " and it.
  [[nodiscard]] static std::unique_ptr<platform::report::TRelatorio> Montar(
      const std::vector<kit::TColunaGrid>& colunas, platform::dataset::DataSet& dados, const QFont& fonte,
      TCabecalhoRelatorio cabecalho, const std::string& textoPesquisa, const std::string& textoFiltro, bool paisagem);
};

}  // namespace app::reports
