/*
 * Invoice by series and number; unidRat is a double, starting at 0.0.
 */
#pragma once
#include <string>

namespace cte {

class TInfNFAquavCollectionItem {
 public:
  std::string serie;
  std::string nDoc;
  double unidRat = 0.0;
};

}  // namespace cte
