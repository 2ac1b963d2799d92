#pragma once
// Navigation shared by every interface of the fluent builder of the engine inputs.
#include <memory>

#include "tax/TResultadoFiscal.h"

namespace tax {

class IItemBuilder;
class IEmitenteBuilder;
class IDestinatarioBuilder;
class IOperacaoBuilder;

class IFiscalNav {
 public:
  virtual ~IFiscalNav() = default;
  virtual IItemBuilder& Item() = 0;
  virtual IEmitenteBuilder& Emitente() = 0;
  virtual IDestinatarioBuilder& Destinatario() = 0;
  virtual IOperacaoBuilder& Operacao() = 0;
  // Runs the engine on the builder's objects; they stay as they are and can be
  // changed and computed again. The result belongs to the caller.
  [[nodiscard]] virtual std::unique_ptr<TResultadoFiscal> Calcular() = 0;
};

}  // namespace tax
