/*
 * NF-e by key; unidRat is a double and starts at 0.0.
 */
#pragma once
#include <string>

namespace cte {

class TInfNFeAquavCollectionItem {
 public:
  std::string chave;
  double unidRat = 0.0;
};

}  // namespace cte
