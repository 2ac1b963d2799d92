#pragma once
// Single-phase fuel ICMS (CST 02, 15, 53, 61): own tax, tax subject to retention
// and tax retained earlier, each a quantity times an amount per unit.
#include "tax/ITributoCalculavel.h"

namespace tax {

class TCalculoICMSMono : public ITributoCalculavel {
 public:
  void Calcular(IContextoCalculo& Ctx) override;

 protected:
  [[nodiscard]] virtual bool TemMonoProprio() const { return true; }
  [[nodiscard]] virtual bool TemMonoRetencao() const { return false; }
  [[nodiscard]] virtual bool TemMonoRetidoAnt() const { return false; }
  [[nodiscard]] virtual Currency PercentualDiferimento(const TItemFiscal&) const { return {}; }
};

}  // namespace tax
