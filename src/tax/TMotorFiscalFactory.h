#pragma once
// Chooses the calculators of a run and their order. The order is part of the
// contract: later calculators read what earlier ones wrote (ICMS reads IPI,
// PIS/COFINS read ICMS, the reform taxes read all the others).
#include <memory>
#include <string>
#include <vector>

#include "tax/ITributoCalculavel.h"

namespace tax {

class TMotorFiscalFactory {
 public:
  using TListaCalculos = std::vector<std::unique_ptr<ITributoCalculavel>>;

  [[nodiscard]] static TListaCalculos CriarTributos(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                                    const TOperacaoFiscal& Operacao);
  // The ICMS calculator for the issuer's regime and the item's CST or CSOSN.
  [[nodiscard]] static std::unique_ptr<ITributoCalculavel> CriarCalculoICMS(const TItemFiscal& Item,
                                                                            TRegimeTributario Regime);
  // Trimmed; of a longer code (origin digit in front) only the last two characters.
  [[nodiscard]] static std::string NormalizarCst(const std::string& Cst);
};

}  // namespace tax
