/*
 * Identifies a vehicle by plate, UF and RNTRC, as unchecked text.
 */
#pragma once
#include <string>

namespace cte {

class TinfVeiculoCollectionItem {
 public:
  std::string placa;
  std::string UF;
  std::string RNTRC;
};

}  // namespace cte
