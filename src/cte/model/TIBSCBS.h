/*
 * IBS and CBS taxation; CST and indDoacao start at their Nenhum values, while both nested groups
 * exist even if the document needs neither.
 */
#pragma once
#include <string>

#include "cte/model/TgEstornoCred.h"
#include "cte/model/TgIBSCBS.h"
#include "dfe/codes/Enumeracoes.h"
#include "dfe/codes/TCodigo.h"

namespace cte {

class TIBSCBS {
 public:
  dfe::TCodigo<dfe::TCSTIBSCBS> CST = dfe::cstNenhum;
  std::string cClassTrib;
  dfe::TIndicadorEx indDoacao = dfe::tieNenhum;
  TgIBSCBS gIBSCBS;
  TgEstornoCred gEstornoCred;
};

}  // namespace cte
