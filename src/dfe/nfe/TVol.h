#pragma once
// One transported volume group of an NF-e (transp/vol); absent fields read as
// 0 or empty.
#include <cstdint>
#include <string>

namespace nfe {

class TVol {
 public:
  int64_t qVol = 0;
  std::string esp;
  double pesoB = 0;
};

}  // namespace nfe
