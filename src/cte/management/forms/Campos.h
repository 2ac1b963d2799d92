#pragma once
// The field declarations the sub-record modules write as tables: label,
// visibility in the list and currency display per column.
#include <string>
#include <utility>
#include <vector>

#include "platform/dataset/DataSet.h"

namespace cte::gestao::telas {

struct TCampoSubRegistro {
  const char* coluna;
  const char* rotulo;
  bool visivel = true;
  bool moeda = false;
  // In characters, where the label is wider than the column's values (0: by the column).
  int largura = 0;
};

[[nodiscard]] inline std::vector<std::pair<std::string, platform::dataset::FieldDeclaration>> DeclararCampos(
    std::initializer_list<TCampoSubRegistro> campos) {
  std::vector<std::pair<std::string, platform::dataset::FieldDeclaration>> r;
  for (const TCampoSubRegistro& c : campos)
  {
    auto d = platform::dataset::FieldDeclaration().Label(c.rotulo).Visible(c.visivel).Currency(c.moeda);
    if (c.largura > 0) d.Width(c.largura);
    r.emplace_back(c.coluna, d);
  }
  return r;
}

}  // namespace cte::gestao::telas
