#include "tax/TMotorFiscal.h"

#include "tax/TContextoCalculo.h"
#include "tax/TFiscalBuilder.h"
#include "tax/TMotorFiscalFactory.h"

namespace tax {

TMotorFiscal::TMotorFiscal(std::shared_ptr<IProvedorRegrasRT> AProvedorRT) : provedor_(std::move(AProvedorRT)) {}

namespace {

// One run with a provider the caller keeps alive (no count of references is
// touched per item).
std::unique_ptr<TResultadoFiscal> Executa(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                          const TPerfilFiscal& Destinatario, const TOperacaoFiscal& Operacao,
                                          IProvedorRegrasRT* AProvedor) {
  // Default-initialised: every member starts at its zero by its own initialiser,
  // so the memory is not cleared a second time as make_unique's value would be.
  std::unique_ptr<TResultadoFiscal> res(new TResultadoFiscal);
  TContextoCalculo ctx(Item, Emitente, Destinatario, Operacao, *res, AProvedor);
  const TMotorFiscalFactory::TSelecao s = TMotorFiscalFactory::Selecionar(Item, Emitente, Operacao);
  for (size_t i = 0; i < s.N; ++i) s.Tipos[i]->Instancia().Calcular(ctx);
  return res;
}

}  // namespace

std::unique_ptr<TResultadoFiscal> TMotorFiscal::Calcular(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                                         const TPerfilFiscal& Destinatario,
                                                         const TOperacaoFiscal& Operacao) const {
  return Executa(Item, Emitente, Destinatario, Operacao, provedor_.get());
}

std::unique_ptr<TResultadoFiscal> TMotorFiscal::Executar(const TItemFiscal& Item, const TPerfilFiscal& Emitente,
                                                         const TPerfilFiscal& Destinatario,
                                                         const TOperacaoFiscal& Operacao,
                                                         std::shared_ptr<IProvedorRegrasRT> AProvedor) {
  return Executa(Item, Emitente, Destinatario, Operacao, AProvedor.get());
}

std::shared_ptr<IFiscalNav> TMotorFiscal::NovoCalculo() const { return std::make_shared<TFiscalBuilder>(provedor_); }

}  // namespace tax
