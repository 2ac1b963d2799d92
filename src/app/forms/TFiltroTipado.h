#pragma once
// The typed filters of the search forms: one condition per filter, added to
// the search query as a bound condition over its base text (never SQL built
// from the value). A column is accepted only when it is a field of the query it
// filters; the condition applies to a sub-select of the base text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/BoundConditions.h"

namespace platform::dataset {
class Query;
}

namespace app::forms {

class TFiltroTipado {
 public:
  // The query and its text as designed (the form's SqlOriginal).
  TFiltroTipado(platform::dataset::Query& consulta, std::string sqlOriginal);

  // The condition for an operator word of the dialogs and the value typed:
  // texts "Igual", "Diferente", "Contém", "Não Contém" (ignoring case);
  // numbers "Maior ou Igual", "Menor ou Igual", "Maior", "Menor", "Igual",
  // "Diferente"; dates the same but "Diferente"; Booleans by the value "Sim"/"Não".
  // tipo is the field class name (TStringField, TIntegerField, TFloatField,
  // TDateField, TBooleanField). Throws std::invalid_argument for an operator or
  // value that does not read.
  [[nodiscard]] static platform::dataset::BoundCondition Condicao(std::string_view coluna, std::string_view tipo,
                                                                  std::string_view operador, std::string_view valor);

  // Adds the condition and reopens the query; the readable line goes to the
  // applied-filter text. A column that is not a field of the query, or a query
  // that fails, throws and leaves the query and the filters as they were.
  void Adicionar(const platform::dataset::BoundCondition& condicao, const std::string& legenda);
  // Back to the designed text, no filters.
  void Limpar();

  [[nodiscard]] const std::string& FiltrosAplicados() const { return legendas_; }
  [[nodiscard]] const std::vector<platform::dataset::BoundCondition>& Condicoes() const { return condicoes_; }

 private:
  void Reabrir(const std::vector<platform::dataset::BoundCondition>& condicoes);
  platform::dataset::Query& consulta_;
  std::string sqlOriginal_;
  std::vector<platform::dataset::BoundCondition> condicoes_;
  std::string legendas_;
};

}  // namespace app::forms
