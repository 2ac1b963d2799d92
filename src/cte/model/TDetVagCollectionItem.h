/*
 * One wagon's details; nVag is 0 until set, and the weights are independent fields.
 */
#pragma once
#include <cstdint>
#include <string>

#include "platform/types/Currency.h"

namespace cte {

class TDetVagCollectionItem {
 public:
  int32_t nVag = 0;
  vx::Currency cap;
  std::string tpVag;
  vx::Currency pesoR;
  vx::Currency pesoBC;
};

}  // namespace cte
