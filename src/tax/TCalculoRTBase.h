#pragma once
// Steps shared by the reform-tax calculators (Imposto Seletivo, IBS, CBS and the
// regular-regime shadow values).
#include <optional>
#include <string>

#include "tax/ITributoCalculavel.h"

namespace tax {

class TCalculoRTBase : public ITributoCalculavel {
 public:
  // Value of the item less the taxes of the same run that are charged inside the
  // price; freight always counts. Not below 0.
  [[nodiscard]] static Currency BaseRT(const TResultadoFiscal& Res, const TItemFiscal& Item);
  // BaseRT plus the Imposto Seletivo, reduced by pRed% when asked.
  [[nodiscard]] static Currency BaseIBSCBS(const TResultadoFiscal& Res, const TItemFiscal& Item, bool Reduzir,
                                           Currency PRed);
  // The classification has no rate: its rate type starts with "3" or reads
  // "Sem Aliquota" / "Sem Alíquota" (ASCII letters in any case).
  [[nodiscard]] static bool SemAliquota(const std::string& TipoAliquota);
  [[nodiscard]] static Currency AliquotaEfetiva(Currency Aliq, Currency PRed);
  [[nodiscard]] static Currency ValorDiferido(Currency Base, Currency Aliq, Currency PDif);
  [[nodiscard]] static Currency ValorTributo(Currency Base, Currency Aliq, Currency VDif);
  [[nodiscard]] static TResImpostoRT CalcularImpostoRT(Currency Base, Currency Aliq, Currency PRed, bool Reduzir,
                                                       bool Diferir);
  static void CalcularMonofasia(const IContextoCalculo& Ctx, const TItemFiscal& Item, const TRegraClassTrib& Regra,
                                TResultadoFiscal& Res);

 protected:
  // The context's provider; a reform tax asked for without one is an error of
  // the caller, reported rather than computed as zero.
  [[nodiscard]] static IProvedorRegrasRT& Provedor(const IContextoCalculo& Ctx);
  [[nodiscard]] static const TAliquotasRT& AliquotasVigentes(const IContextoCalculo& Ctx);

  struct TRegrasIBSCBS {
    const TRegraClassTrib& Classe;
    const TRegraCST& Cst;
  };
  // The first steps of the IBS and the CBS: the item's classification and its CST
  // when the item is classified and the CST takes IBS/CBS (normal or single-phase);
  // nothing otherwise.
  [[nodiscard]] static std::optional<TRegrasIBSCBS> RegrasIBSCBS(const IContextoCalculo& Ctx);
};

}  // namespace tax
