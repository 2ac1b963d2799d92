/*
 * Wraps a single NF-e key so that it can be listed.
 */
#pragma once
#include <string>

namespace cte {

class TinfNFeTranspParcialCollectionItem {
 public:
  std::string chNFe;
};

}  // namespace cte
