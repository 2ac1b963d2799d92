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

  // The provider's answers a run asks for more than once: the rule of the item's
  // classification, the rule of that rule's CST, and the rates in force for the
  // run's date and recipient. They cannot change within a run, so the provider is
  // asked once (again after a failure). Only for a run that has a provider.
  [[nodiscard]] virtual const TRegraClassTrib& ClassTribDoItem() const = 0;
  [[nodiscard]] virtual const TRegraCST& CSTDaClassTribDoItem() const = 0;
  [[nodiscard]] virtual const TAliquotasRT& AliquotasDoItem() const = 0;
};

}  // namespace tax
