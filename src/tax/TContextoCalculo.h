#pragma once
// Context of one run: references to the caller's inputs and to the result (not
// owned) and a shared reference to the provider.
#include <memory>

#include "tax/IContextoCalculo.h"

namespace tax {

class TContextoCalculo final : public IContextoCalculo {
 public:
  TContextoCalculo(const TItemFiscal& AItem, const TPerfilFiscal& AEmit, const TPerfilFiscal& ADest,
                   const TOperacaoFiscal& AOp, TResultadoFiscal& ARes, std::shared_ptr<IProvedorRegrasRT> AProv)
      : item_(AItem), emit_(AEmit), dest_(ADest), op_(AOp), res_(ARes), prov_(std::move(AProv)) {}

  const TItemFiscal& Item() const override { return item_; }
  const TPerfilFiscal& Emitente() const override { return emit_; }
  const TPerfilFiscal& Destinatario() const override { return dest_; }
  const TOperacaoFiscal& Operacao() const override { return op_; }
  TResultadoFiscal& Resultado() const override { return res_; }
  IProvedorRegrasRT* ProvedorRT() const override { return prov_.get(); }

 private:
  const TItemFiscal& item_;
  const TPerfilFiscal& emit_;
  const TPerfilFiscal& dest_;
  const TOperacaoFiscal& op_;
  TResultadoFiscal& res_;
  std::shared_ptr<IProvedorRegrasRT> prov_;
};

}  // namespace tax
