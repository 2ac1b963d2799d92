#pragma once
// The client-side searches of the list, search and history forms, written in
// the dataset layer's client filter language (never SQL): "like" matches a
// field's display text, ignoring case.
#include <string>
#include <string_view>
#include <vector>

namespace platform::dataset {
class DataSet;
}

namespace app::forms {

class TPesquisaLista {
 public:
  // Simple search (0): the fields of the dataset's client sort; advanced (1):
  // every word (split at blanks and "*", "|...|" one word) in some of the
  // visible columns. Empty text: "". Simple search without a sort: nullopt-like
  // empty result with semSort set.
  [[nodiscard]] static std::string Expressao(std::string_view texto, int tipo, std::string_view sort,
                                             const std::vector<std::string>& colunasVisiveis, bool* semSort = nullptr);
  // Applies it to the dataset; shows "Selecione uma Coluna a ser Pesquisada!"
  // for a simple search without sort; errors are logged and shown, the
  // earlier filter staying.
  static void PesquisaFiltrarLista(platform::dataset::DataSet& dados, std::string_view texto, int tipo,
                                   const std::vector<std::string>& colunasVisiveis);
  // 'text' with quotes doubled and "%", "_", "\" escaped, between "%".
  [[nodiscard]] static std::string Padrao(std::string_view palavra);
};

}  // namespace app::forms
