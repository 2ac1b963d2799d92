/*
 * Pairs a percentage with its value, neither computed from the other here.
 */
#pragma once

namespace cte {

class TgDif {
 public:
  double pDif = 0.0;
  double vDif = 0.0;
};

}  // namespace cte
