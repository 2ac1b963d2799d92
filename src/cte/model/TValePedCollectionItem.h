/*
 * Keeps three texts, leading zeros included, beside the Currency amount vValePed.
 */
#pragma once
#include <string>

#include "platform/types/Currency.h"

namespace cte {

class TValePedCollectionItem {
 public:
  std::string CNPJForn;
  std::string nCompra;
  std::string CNPJPg;
  vx::Currency vValePed;
};

}  // namespace cte
