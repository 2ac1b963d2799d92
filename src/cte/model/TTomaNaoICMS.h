/*
 * Carries the single reference refCteAnu, empty until something assigns it.
 */
#pragma once
#include <string>

namespace cte {

class TTomaNaoICMS {
 public:
  std::string refCteAnu;
};

}  // namespace cte
