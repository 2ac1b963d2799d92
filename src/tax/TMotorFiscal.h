#pragma once
// Computes the taxes of one item. Keeps no state between runs; the reform rules
// come from the provider it was given (which may be absent when no reform tax is
// asked for).
#include <memory>

#include "tax/IProvedorRegrasRT.h"
#include "tax/TItemFiscal.h"
#include "tax/TOperacaoFiscal.h"
#include "tax/TPerfilFiscal.h"
#include "tax/TResultadoFiscal.h"

namespace tax {

class IFiscalNav;

class TMotorFiscal {
 public:
  explicit TMotorFiscal(std::shared_ptr<IProvedorRegrasRT> AProvedorRT = nullptr);

  // Runs with the held provider.
  [[nodiscard]] std::unique_ptr<TResultadoFiscal> Calcular(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                                           const TPerfilFiscal& Destinatario,
                                                           const TOperacaoFiscal& Operacao) const;

  // One run: a new zeroed result, the calculators of the factory in their order.
  // When a calculator throws, the result is freed and the exception goes on, so a
  // failed run returns nothing partial.
  [[nodiscard]] static std::unique_ptr<TResultadoFiscal> Executar(const TItemFiscal& Item,
                                                                  const TPerfilFiscal& Emitente,
                                                                  const TPerfilFiscal& Destinatario,
                                                                  const TOperacaoFiscal& Operacao,
                                                                  std::shared_ptr<IProvedorRegrasRT> AProvedor);

  // A new fluent builder over the held provider.
  [[nodiscard]] std::shared_ptr<IFiscalNav> NovoCalculo() const;

 private:
  std::shared_ptr<IProvedorRegrasRT> provedor_;
};

}  // namespace tax
