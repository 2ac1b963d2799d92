#pragma once
// ICMS by tax situation. All seven groups always exist; SituTrib tells which one the
// document carries: cst00 -> ICMS00, cst20 -> ICMS20, cst40/cst41/cst51 -> ICMS45,
// cst60 -> ICMS60, cst90 -> ICMS90, cstICMSOutraUF -> ICMSOutraUF, cstICMSSN -> ICMSSN,
// anything else -> none (an empty ICMS group).
#include "cte/model/TCST00.h"
#include "cte/model/TCST20.h"
#include "cte/model/TCST45.h"
#include "cte/model/TCST60.h"
#include "cte/model/TCST90.h"
#include "cte/model/TICMSOutraUF.h"
#include "cte/model/TICMSSN.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TICMS {
 public:
  dfe::TCSTIcms SituTrib = dfe::cstVazio;
  TCST00 ICMS00;
  TCST20 ICMS20;
  TCST45 ICMS45;
  TCST60 ICMS60;
  TCST90 ICMS90;
  TICMSOutraUF ICMSOutraUF;
  TICMSSN ICMSSN;
};

}  // namespace cte
