/*
 * Id and layout version of the document; versao stays 0.0 until assigned.
 */
#pragma once
#include <string>

namespace cte {

class TInfCTe {
 public:
  std::string Id;
  double versao = 0.0;
};

}  // namespace cte
