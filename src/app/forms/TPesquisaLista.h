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
  // Simple search (0): the fields of the dataset's client sort, else the given
  // columns (a search window's default column); advanced (1): every word (split
  // at blanks and "*", "|...|" one word) in some of the given (visible)
  // columns. Empty text: "". Simple search with neither a sort nor a column:
  // empty result with semSort set.
  [[nodiscard]] static std::string Expressao(std::string_view texto, int tipo, std::string_view sort,
                                             const std::vector<std::string>& colunas, bool* semSort = nullptr);
  // Applies it to the dataset and makes the first row left current, in the
  // list's order, so that Enter takes what was typed; an empty text shows every
  // row and keeps the current one. Shows "Selecione uma Coluna a ser
  // Pesquisada!" for a simple search with nothing to search in; errors are
  // logged and shown, the earlier filter staying.
  static void PesquisaFiltrarLista(platform::dataset::DataSet& dados, std::string_view texto, int tipo,
                                   const std::vector<std::string>& colunas);
  // 'text' with quotes doubled and "%", "_", "\" escaped, between "%".
  [[nodiscard]] static std::string Padrao(std::string_view palavra);
};

}  // namespace app::forms
