/*
 * Pairs an IBS amount with a CBS amount, both zero initially.
 */
#pragma once

namespace cte {

class TgEstornoCred {
 public:
  double vIBSEstCred = 0.0;
  double vCBSEstCred = 0.0;
};

}  // namespace cte
