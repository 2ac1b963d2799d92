/*
 * Pairs xCampo with xTexto, both kept as text without any check.
 */
#pragma once
#include <string>

namespace cte {

class TObsContCollectionItem {
 public:
  std::string xCampo;
  std::string xTexto;
};

}  // namespace cte
