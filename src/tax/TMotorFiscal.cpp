#include "tax/TMotorFiscal.h"

#include "tax/TContextoCalculo.h"
#include "tax/TFiscalBuilder.h"
#include "tax/TMotorFiscalFactory.h"

namespace tax {

TMotorFiscal::TMotorFiscal(std::shared_ptr<IProvedorRegrasRT> AProvedorRT) : provedor_(std::move(AProvedorRT)) {}

std::unique_ptr<TResultadoFiscal> TMotorFiscal::Calcular(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                                         const TPerfilFiscal& Destinatario,
                                                         const TOperacaoFiscal& Operacao) const {
  return Executar(Item, Emitente, Destinatario, Operacao, provedor_);
}

std::unique_ptr<TResultadoFiscal> TMotorFiscal::Executar(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                                         const TPerfilFiscal& Destinatario,
                                                         const TOperacaoFiscal& Operacao,
                                                         std::shared_ptr<IProvedorRegrasRT> AProvedor) {
  auto res = std::make_unique<TResultadoFiscal>();
  TContextoCalculo ctx(Item, Emitente, Destinatario, Operacao, *res, std::move(AProvedor));
  for (const auto& calc : TMotorFiscalFactory::CriarTributos(Item, Emitente, Operacao)) calc->Calcular(ctx);
  return res;
}

std::shared_ptr<IFiscalNav> TMotorFiscal::NovoCalculo() const { return std::make_shared<TFiscalBuilder>(provedor_); }

}  // namespace tax
