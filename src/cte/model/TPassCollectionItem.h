/*
 * Wraps the single text xPass so that TPassCollection can own it.
 */
#pragma once
#include <string>

namespace cte {

class TPassCollectionItem {
 public:
  std::string xPass;
};

}  // namespace cte
