#pragma once
// What the base forms do to the query behind the dataset their module hands
// them: its parameters, the SQL a typed filter rewrites and the edit query
// reloaded from the list's row. A dataset that is no query has neither
// parameters nor SQL and is left alone, so the forms never look past DataSet.
#include <memory>
#include <string>

namespace platform::dataset {
class DataSet;
}
namespace platform::db {
class Value;
}

namespace app::forms {

class TFiltroTipado;

class TConsultaFormulario {
 public:
  // True when the dataset is a query (it has parameters and SQL).
  [[nodiscard]] static bool EhConsulta(const platform::dataset::DataSet* dados);
  // Sets the parameter nome as given.
  static void DefinirParametro(platform::dataset::DataSet* dados, const std::string& nome,
                               const platform::db::Value& valor);
  // Sets, as text, every parameter of the SQL that nome names under the SQL's
  // own rules for parameter names.
  static void DefinirParametroPorNome(platform::dataset::DataSet* dados, const std::string& nome,
                                      const std::string& valor);
  // The query's SQL text; "" for another dataset.
  [[nodiscard]] static std::string Sql(const platform::dataset::DataSet* dados);
  static void DefinirSql(platform::dataset::DataSet* dados, const std::string& sql);
  // The typed filter over the query and its SQL before any filter; null for another dataset.
  [[nodiscard]] static std::unique_ptr<TFiltroTipado> NovoFiltro(platform::dataset::DataSet* dados,
                                                                 const std::string& sqlOriginal);
  // The edit query reopened with the list row's values for its parameters.
  static void PreencheParametro(platform::dataset::DataSet* edicao, const platform::dataset::DataSet& lista);
};

}  // namespace app::forms
