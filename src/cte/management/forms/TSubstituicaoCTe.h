#pragma once
// "Gerar CT-e de Substituição" and "Gerar CT-e de Complemento de Valores" of
// the CT-e list: a new CT-e copied from the list's transmitted CT-e, stored
// whole (row, number, sub-records) in one transaction, then opened in the
// entry form.
#include <string>

namespace platform::dataset {
class DataSet;
}

namespace cte::gestao::telas {

class TSubstituicaoCTe {
 public:
  // Asks, checks the list's current CT-e, takes the first number of an empty
  // series from the user, creates the new CT-e and opens it through Alterar
  // with the list on it. A refusal or a database failure is shown and leaves
  // nothing stored.
  static void GerarCTeSubstitutoComplementar(const std::string& modelo, platform::dataset::DataSet* lista,
                                             bool substituicao);
};

}  // namespace cte::gestao::telas
