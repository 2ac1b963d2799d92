/*
 * One DC-e, identified by its key; an empty key is not rejected here.
 */
#pragma once
#include <string>

namespace cte {

class TInfDCeCollectionItem {
 public:
  std::string chave;
};

}  // namespace cte
