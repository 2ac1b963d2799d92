#pragma once
// The rows of a user report: the module list's own SELECT without its WHERE clause,
// narrowed by the values typed in the filter prompt as bound conditions on a
// sub-select of it, sorted on the client by the report's sort keys. Field names of
// filters and sort keys are checked against the SELECT's result columns before
// anything runs; values never become SQL text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/reports/TDefinicaoRelatorio.h"
#include "platform/dataset/BoundConditions.h"
#include "platform/db/Params.h"

namespace platform::dataset {
class Query;
}
namespace platform::db {
class Connection;
}

namespace app::reports {

class TDadosRelatorio {
 public:
  // The condition of one filter for the typed value; nullopt when it adds none (an
  // empty integer, float or date value). A text value always gives one (an empty text
  // compares with the empty string). Raises ERelatorioUsuario naming the filter for a
  // value or operator that does not read.
  [[nodiscard]] static std::optional<platform::dataset::BoundCondition> Condicao(const TFiltroRelatorio& filtro,
                                                                                std::string_view valor);
  // The list's SELECT with its top-level WHERE clause removed.
  [[nodiscard]] static std::string TextoBase(std::string_view sqlModulo);
  // Raises ERelatorioUsuario naming the first filter, sort key or printed column whose
  // field is not among the columns.
  static void VerificarCampos(const TDefinicaoRelatorio& definicao, const std::vector<std::string>& colunas);
  // The module's parameters that the base text still names (those of the removed WHERE
  // went with it).
  [[nodiscard]] static platform::db::Params ParametrosDoTexto(platform::db::Connection& conexao,
                                                             std::string_view textoBase,
                                                             const platform::db::Params& paramsModulo);
  // Result columns of the base text (read without fetching rows).
  [[nodiscard]] static std::vector<std::string> Colunas(platform::db::Connection& conexao, std::string_view textoBase,
                                                        const platform::db::Params& params);
  // Builds and opens the report's query: valores holds one text per filter, in the
  // definition's order. The module's parameters still named by the base text travel along.
  static void Preparar(platform::dataset::Query& destino, std::string_view sqlModulo,
                       const platform::db::Params& paramsModulo, const TDefinicaoRelatorio& definicao,
                       const std::vector<std::string>& valores);
};

}  // namespace app::reports
