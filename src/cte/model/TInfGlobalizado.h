/*
 * Holds the observation text of a globalized CT-e; empty until assigned.
 */
#pragma once
#include <string>

namespace cte {

class TInfGlobalizado {
 public:
  std::string xObs;
};

}  // namespace cte
