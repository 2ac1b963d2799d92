/*
 * Wraps one UF of the route as a list element.
 */
#pragma once
#include <string>

namespace cte {

class TinfPercursoCollectionItem {
 public:
  std::string UFPer;
};

}  // namespace cte
