/*
 * Wraps the payment list as a group held by value.
 */
#pragma once
#include "cte/model/TpgtoCollection.h"

namespace cte {

class TpgtoVinc {
 public:
  TpgtoCollection pgto;
};

}  // namespace cte
