#pragma once
// The reform columns of the CT-e that hold a number, each with the field of the
// document's IBS/CBS group it stands for: one table for both directions, a
// computed group copied into the columns while the CT-e is edited and the
// columns copied into the document when it is built.
#include <vector>

#include "cte/management/core/TCTE.h"
#include "cte/model/TgIBSCBS.h"

namespace cte::gestao {

struct TColunaReforma {
  double TCTE::*coluna;
  double& (*campo)(cte::TgIBSCBS& grupo);
};

[[nodiscard]] const std::vector<TColunaReforma>& ColunasReforma();

}  // namespace cte::gestao
