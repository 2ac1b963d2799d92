/*
 * Service described by free text with a quantity; no unit accompanies qCarga.
 */
#pragma once
#include <string>

#include "platform/types/Currency.h"

namespace cte {

class TInfServico {
 public:
  std::string xDescServ;
  vx::Currency qCarga;
};

}  // namespace cte
