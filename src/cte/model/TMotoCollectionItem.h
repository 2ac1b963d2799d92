/*
 * Pairs two texts, xNome and CPF, as one entry of TMotoCollection.
 */
#pragma once
#include <string>

namespace cte {

class TMotoCollectionItem {
 public:
  std::string xNome;
  std::string CPF;
};

}  // namespace cte
