#pragma once
// Chooses the calculators of a run and their order. The order is part of the
// contract: later calculators read what earlier ones wrote (ICMS reads IPI,
// PIS/COFINS read ICMS, the reform taxes read all the others).
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tax/ITributoCalculavel.h"

namespace tax {

class TMotorFiscalFactory {
 public:
  using TListaCalculos = std::vector<std::unique_ptr<ITributoCalculavel>>;

  // One kind of calculator: a shared instance, which serves every run on every
  // thread because calculators keep no state, and a new instance of its own.
  struct TTipoCalculo {
    ITributoCalculavel& (*Instancia)();
    std::unique_ptr<ITributoCalculavel> (*Criar)();
  };
  // The kinds of a run in their order (at most 10).
  struct TSelecao {
    std::array<const TTipoCalculo*, 10> Tipos{};
    size_t N = 0;
  };
  [[nodiscard]] static TSelecao Selecionar(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                           const TOperacaoFiscal& Operacao);
  [[nodiscard]] static const TTipoCalculo& TipoICMS(const TItemFiscal& Item, TRegimeTributario Regime);

  [[nodiscard]] static TListaCalculos CriarTributos(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                                    const TOperacaoFiscal& Operacao);
  // The ICMS calculator for the issuer's regime and the item's CST or CSOSN.
  [[nodiscard]] static std::unique_ptr<ITributoCalculavel> CriarCalculoICMS(const TItemFiscal& Item,
                                                                            TRegimeTributario Regime);
  // Trimmed; of a longer code (origin digit in front) only the last two characters.
  [[nodiscard]] static std::string NormalizarCst(const std::string& Cst);
};

}  // namespace tax
