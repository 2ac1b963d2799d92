/*
 * Keeps serie as text but nOcc as an integer, so nOcc cannot hold leading zeros.
 */
#pragma once
#include <cstdint>
#include <string>

#include "cte/model/TEmiOCC.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TOccCollectionItem {
 public:
  std::string serie;
  int32_t nOcc = 0;
  vx::TDateTime dEmi;
  TEmiOCC emiOcc;
};

}  // namespace cte
