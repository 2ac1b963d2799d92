#pragma once
// What a calculator sees of a run: the inputs (read only), the result being
// filled and the rule provider (null when the engine was given none).
#include "tax/IProvedorRegrasRT.h"
#include "tax/TItemFiscal.h"
#include "tax/TOperacaoFiscal.h"
#include "tax/TPerfilFiscal.h"
#include "tax/TResultadoFiscal.h"

namespace tax {

class IContextoCalculo {
 public:
  virtual ~IContextoCalculo() = default;
  [[nodiscard]] virtual const TItemFiscal& Item() const = 0;
  [[nodiscard]] virtual const TPerfilFiscal& Emitente() const = 0;
  [[nodiscard]] virtual const TPerfilFiscal& Destinatario() const = 0;
  [[nodiscard]] virtual const TOperacaoFiscal& Operacao() const = 0;
  [[nodiscard]] virtual TResultadoFiscal& Resultado() const = 0;
  [[nodiscard]] virtual IProvedorRegrasRT* ProvedorRT() const = 0;
};

}  // namespace tax
