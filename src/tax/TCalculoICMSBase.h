#pragma once
// The whole ICMS computation: own ICMS, deferral, relief, Simples Nacional credit,
// FCP, tax substitution with its FCP, values retained earlier and effective ICMS.
// Each CST answers the six hooks differently.
#include "tax/ITributoCalculavel.h"

namespace tax {

class TCalculoICMSBase : public ITributoCalculavel {
 public:
  void Calcular(IContextoCalculo& Ctx) override;

  // VProd + VSeg + VOutro - VDesc (+ VFrete when it makes up the base), not below 0.
  [[nodiscard]] static Currency ValorOperacao(const TItemFiscal& Item);
  // The ST rate, or the own rate when none is given.
  [[nodiscard]] static Currency AliquotaParaST(const TItemFiscal& Item);
  // The margin adjusted for an interstate rate, or the margin as given.
  [[nodiscard]] static Currency MVAAjustada(const TItemFiscal& Item);

 protected:
  [[nodiscard]] virtual bool DestacaICMS(const TItemFiscal& Item) const;
  [[nodiscard]] virtual bool TemST(const TItemFiscal& Item) const;
  [[nodiscard]] virtual Currency AjustarBase(Currency Base, const TItemFiscal& Item) const;
  [[nodiscard]] virtual Currency PercentualDiferimento(const TItemFiscal& Item) const;
  [[nodiscard]] virtual Currency PercentualCreditoSN(const TItemFiscal& Item) const;
  [[nodiscard]] virtual Currency ICMSProprioParaST(const TItemFiscal& Item, Currency ICMSOp, Currency VOp) const;

 private:
  static void CalcularST(const TItemFiscal& Item, Currency B, Currency Proprio, TResultadoFiscal& Res);
};

}  // namespace tax
