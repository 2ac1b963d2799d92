#pragma once
// One correction of a correction letter (group, field, new value and, for a
// field of a repeated group, the item number) and the list the letter carries.
#include <cstdint>
#include <string>
#include <vector>

namespace cte::gestao {

struct TCteCorrecaoItem {
  std::string GrupoAlterado;
  std::string CampoAlterado;
  std::string ValorAlterado;
  int32_t NroItemAlterado = 0;
};

using TCteCorrecoes = std::vector<TCteCorrecaoItem>;

}  // namespace cte::gestao
