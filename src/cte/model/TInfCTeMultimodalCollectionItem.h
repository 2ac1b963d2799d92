/*
 * One linked multimodal CT-e, held as its key; the key's format is not checked.
 */
#pragma once
#include <string>

namespace cte {

class TInfCTeMultimodalCollectionItem {
 public:
  std::string chCTeMultimodal;
};

}  // namespace cte
