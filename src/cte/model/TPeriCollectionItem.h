#pragma once
// Dangerous goods of infCTeNorm and of the air modal. Quantities are kept as
// written, as text.
#include <string>

#include "cte/model/EnumeracoesCTe.h"

namespace cte {

class TPeriCollectionItem {
 public:
  std::string nONU;
  std::string xNomeAE;
  std::string xClaRisco;
  std::string grEmb;
  std::string qTotProd;
  std::string qVolTipo;
  std::string pontoFulgor;
  std::string qTotEmb;
  TpUniMed uniAP = umKG;
};

}  // namespace cte
