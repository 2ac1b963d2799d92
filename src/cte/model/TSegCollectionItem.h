/*
 * Keeps the policy data as text and vCarga as Currency; respSeg reads rsRemetente until assigned.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/Currency.h"

namespace cte {

class TSegCollectionItem {
 public:
  TzcteRspSeg respSeg = rsRemetente;
  std::string xSeg;
  std::string nApol;
  std::string nAver;
  vx::Currency vCarga;
};

}  // namespace cte
