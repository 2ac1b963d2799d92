/*
 * One barge entry of TBalsaCollection, carrying just its text.
 */
#pragma once
#include <string>

namespace cte {

class TBalsaCollectionItem {
 public:
  std::string xBalsa;
};

}  // namespace cte
