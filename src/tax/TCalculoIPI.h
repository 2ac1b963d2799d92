#pragma once
// IPI by percentage or per unit. Runs first: the ICMS base may include it.
#include <string>

#include "tax/ITributoCalculavel.h"

namespace tax {

class TCalculoIPI final : public ITributoCalculavel {
 public:
  void Calcular(IContextoCalculo& Ctx) override;
  // The CST charges IPI (empty, 00, 49, 50, 99).
  [[nodiscard]] static bool IPITributado(const std::string& Cst);
  // The CST shows a base (the taxed ones and 51).
  [[nodiscard]] static bool IPIComBase(const std::string& Cst);
};

}  // namespace tax
