/*
 * Gives the calculators one view of a run and loads reform rules only when one asks for them. Each
 * rule is fetched once and kept, so later calculators reuse the same object.
 */
#pragma once
// Context of one run: references to the caller's inputs, to the result and to
// the provider, none owned: whoever runs the engine keeps them alive for the run.
#include <optional>

#include "tax/IContextoCalculo.h"

namespace tax {

class TContextoCalculo final : public IContextoCalculo {
 public:
  // AProv may be null as long as no rule getter is called.
  TContextoCalculo(const TItemFiscal& AItem, const TPerfilFiscal& AEmit, const TPerfilFiscal& ADest,
                   const TOperacaoFiscal& AOp, TResultadoFiscal& ARes, IProvedorRegrasRT* AProv)
      : item_(AItem), emit_(AEmit), dest_(ADest), op_(AOp), res_(ARes), prov_(AProv) {}

  const TItemFiscal& Item() const override { return item_; }
  const TPerfilFiscal& Emitente() const override { return emit_; }
  const TPerfilFiscal& Destinatario() const override { return dest_; }
  const TOperacaoFiscal& Operacao() const override { return op_; }
  TResultadoFiscal& Resultado() const override { return res_; }
  IProvedorRegrasRT* ProvedorRT() const override { return prov_; }

  const TRegraClassTrib& ClassTribDoItem() const override {
    if (!classe_) classe_ = prov_->ObterClassTrib(item_.Reforma.CClassTrib);
    return *classe_;
  }
  const TRegraCST& CSTDaClassTribDoItem() const override {
    // Goes through ClassTribDoItem, which loads the classification first if needed, since the CST
    // code comes from it.
    if (!cst_) cst_ = prov_->ObterCST(ClassTribDoItem().Cst);
    return *cst_;
  }
  const TAliquotasRT& AliquotasDoItem() const override {
    // Rates depend on the issue date and on the recipient's place, not the issuer's.
    if (!aliquotas_) aliquotas_ = prov_->ObterAliquotasVigentes(op_.DataEmissao, dest_.UF, dest_.CodMunicipio);
    return *aliquotas_;
  }

 private:
  const TItemFiscal& item_;
  const TPerfilFiscal& emit_;
  const TPerfilFiscal& dest_;
  const TOperacaoFiscal& op_;
  TResultadoFiscal& res_;
  IProvedorRegrasRT* prov_;
  // Mutable so that const getters can fill them. They are never reset: changing the item's
  // classification after the first read has no effect on this context.
  mutable std::optional<TRegraClassTrib> classe_;
  mutable std::optional<TRegraCST> cst_;
  mutable std::optional<TAliquotasRT> aliquotas_;
};

}  // namespace tax
