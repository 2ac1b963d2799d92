#pragma once
// Lays a user report out on its template: headings in the page header, one cell per
// printed column in the data band (formatted, or the formula's value for a calculated
// column), the totals in the footer. Columns run from x = 2 with a gap of 2, each as
// wide as stored; a column past the band's edge is left where it falls.
#include <memory>
#include <optional>
#include <string>

#include "app/reports/TDefinicaoRelatorio.h"
#include "app/reports/TModeloRelatorio.h"
#include "platform/report/TRelatorio.h"

namespace platform::dataset {
class DataSet;
}

namespace app::reports {

class TMontaRelatorio {
 public:
  // The dataset must stay open and unchanged while the report is laid out and painted.
  [[nodiscard]] static std::unique_ptr<platform::report::TRelatorio> Montar(const TDefinicaoRelatorio& definicao,
                                                                           platform::dataset::DataSet& dados,
                                                                           const TCabecalhoRelatorio& cabecalho);
  // Text of one cell of a row (1-based position in the dataset's view).
  [[nodiscard]] static std::string TextoCelula(const TDefinicaoRelatorio& definicao, const TCampoRelatorio& campo,
                                               const platform::dataset::DataSet& dados, int recNo);
  // The footer text of a column: its sum (calculated: the formula summed over the rows),
  // empty for a column without total.
  [[nodiscard]] static std::string TextoTotal(const TDefinicaoRelatorio& definicao, const TCampoRelatorio& campo,
                                              const platform::dataset::DataSet& dados);
  // A formula's value on one row.
  [[nodiscard]] static std::optional<double> ValorFormula(const TDefinicaoRelatorio& definicao,
                                                          const std::string& formula,
                                                          const platform::dataset::DataSet& dados, int recNo);
};

}  // namespace app::reports
