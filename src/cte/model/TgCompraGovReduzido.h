/*
 * Starts both enumerations at their Nenhum member and pRedutor at 0, beside the refDFe collection.
 */
#pragma once
#include "cte/model/TrefDFeCollection.h"
#include "dfe/codes/Enumeracoes.h"

namespace cte {

class TgCompraGovReduzido {
 public:
  dfe::TtpEnteGov tpEnteGov = dfe::tcgNenhum;
  double pRedutor = 0.0;
  dfe::TtpOperGov tpOperGov = dfe::togNenhum;
  TrefDFeCollection refDFe;
};

}  // namespace cte
