/*
 * Wraps one reference to an earlier document as list element.
 */
#pragma once
#include <string>

namespace cte {

class TrefDFeCollectionItem {
 public:
  std::string refDFeAnt;
};

}  // namespace cte
