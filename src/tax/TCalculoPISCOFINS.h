#pragma once
// PIS and COFINS on one base. Runs after ICMS: the base may exclude the due ICMS.
#include <string>

#include "tax/ITributoCalculavel.h"

namespace tax {

class TCalculoPISCOFINS final : public ITributoCalculavel {
 public:
  enum TClasseCst { ccNenhuma, ccDebito, ccCredito };

  void Calcular(IContextoCalculo& Ctx) override;

  // The trimmed CST as a whole number, -1 when it is not one.
  [[nodiscard]] static int CstNumero(const std::string& Cst);
  [[nodiscard]] static TClasseCst ClasseCstPisCofins(const std::string& Cst);
  [[nodiscard]] static bool TemBasePisCofins(const std::string& Cst);
  [[nodiscard]] static Currency ValorPisCofins(const std::string& Cst, Currency Base, Currency Aliq, Currency Qtde,
                                               Currency VPorUnidade);
  [[nodiscard]] static Currency CalcularBasePisCofins(const TItemFiscal& Item, Currency VICMS);
  // Fills one group: its base, rate, tax and credit fields.
  static void AplicarPisCofins(const std::string& Cst, Currency Base, Currency Aliq, Currency Qtde,
                               Currency VPorUnidade, Currency& VBC, Currency& PAliq, Currency& VTributo,
                               Currency& VCredito);
};

}  // namespace tax
