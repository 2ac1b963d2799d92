#pragma once
// Class attributes: join text added to reads, one per dialect. The columns
// marked CampoJoinPg / CampoJoinMy are read through it.
#include <string>

namespace vx {

class RelacionamentoPg {
 public:
  explicit RelacionamentoPg(std::string aJoin) : Join(std::move(aJoin)) {}
  std::string Join;
};

class RelacionamentoMy {
 public:
  explicit RelacionamentoMy(std::string aJoin) : Join(std::move(aJoin)) {}
  std::string Join;
};

}  // namespace vx
