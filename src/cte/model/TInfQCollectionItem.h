/*
 * One measured quantity; cUnid starts at uM3, so weights must set it explicitly.
 */
#pragma once
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/Currency.h"

namespace cte {

class TInfQCollectionItem {
 public:
  dfe::TUnidMed cUnid = dfe::uM3;
  std::string tpMed;
  vx::Currency qCarga;
};

}  // namespace cte
