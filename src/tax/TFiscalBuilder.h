/*
 * Lets one object play four builder roles, so a single chain can describe a whole operation. Item,
 * Emitente, Destinatario and Operacao return this same object under another interface, which
 * changes the setters on offer but not the data. Calcular may be called at any point and works
 * with what has been stored so far.
 */
#pragma once
// Fills an item, the two profiles and an operation by chained calls and runs the
// engine on them. Adds no logic: each setter stores one or two values. Owns its
// four objects; results of Calcular belong to the caller.
#include <memory>

#include "tax/IDestinatarioBuilder.h"
#include "tax/IEmitenteBuilder.h"
#include "tax/IItemBuilder.h"
#include "tax/IOperacaoBuilder.h"
#include "tax/IProvedorRegrasRT.h"
#include "tax/TOperacaoFiscal.h"
#include "tax/TPerfilFiscal.h"

namespace tax {

// One class overrides the setters of all four interfaces, so the recipient's names carry a prefix:
// UF and Municipio write to the issuer, DestUF and DestMunicipio to the recipient.
class TFiscalBuilder final : public IItemBuilder,
                             public IEmitenteBuilder,
                             public IDestinatarioBuilder,
                             public IOperacaoBuilder {
 public:
  // Takes shared ownership, so the provider lives at least as long as the builder. Explicit, so a
  // provider pointer does not turn into a builder by itself.
  explicit TFiscalBuilder(std::shared_ptr<IProvedorRegrasRT> AProvedor);

  // These four hand out references to the builder itself; they must not be used after it is
  // destroyed.
  IItemBuilder& Item() override { return *this; }
  IEmitenteBuilder& Emitente() override { return *this; }
  IDestinatarioBuilder& Destinatario() override { return *this; }
  IOperacaoBuilder& Operacao() override { return *this; }
  // The result is a separate object held by the returned pointer and can outlive the builder.
  [[nodiscard]] std::unique_ptr<TResultadoFiscal> Calcular() override;

  IItemBuilder& VProd(Currency V) override;
  IItemBuilder& Quantidade(Currency V) override;
  IItemBuilder& Frete(Currency V) override;
  IItemBuilder& Seguro(Currency V) override;
  IItemBuilder& Outras(Currency V) override;
  IItemBuilder& Desconto(Currency V) override;
  IItemBuilder& ImpostoImportacao(Currency V) override;
  IItemBuilder& Servico(Currency V) override;
  IItemBuilder& Origem(const std::string& V) override;
  IItemBuilder& Cst(const std::string& V) override;
  IItemBuilder& AliqICMS(Currency V) override;
  IItemBuilder& ReducaoICMS(Currency V) override;
  IItemBuilder& Desoneracao(int32_t AMotivo) override;
  // This one, ICMSInformado and STInformado also raise a flag, so passing zero is not the same as
  // leaving the call out.
  IItemBuilder& BaseICMS(Currency V) override;
  IItemBuilder& DestacaICMSSimples(bool V) override;
  IItemBuilder& ICMSInformado(Currency V) override;
  IItemBuilder& STInformado(Currency V) override;
  IItemBuilder& FCP(Currency AAliq, bool ACalcula) override;
  IItemBuilder& MVA(Currency V) override;
  IItemBuilder& AliqInterestadual(Currency V) override;
  IItemBuilder& AliqInternaDestino(Currency V) override;
  IItemBuilder& FCPST(Currency V) override;
  IItemBuilder& AliqICMSST(Currency V) override;
  IItemBuilder& IPI(Currency AAliq) override;
  // Excludes IPI(): whichever is called last sets the mode.
  IItemBuilder& IPIPorUnidade(Currency AValorUnidade) override;
  IItemBuilder& ReducaoIPI(Currency V) override;
  IItemBuilder& CstIPI(const std::string& V) override;
  IItemBuilder& Pis(const std::string& ACst, Currency AAliq) override;
  IItemBuilder& Cofins(const std::string& ACst, Currency AAliq) override;
  IItemBuilder& BasePisCofins(Currency V) override;
  IItemBuilder& AbaterICMSPisCofins(bool V) override;
  IItemBuilder& AliqISS(Currency V) override;
  IItemBuilder& CClassTrib(const std::string& V) override;
  IItemBuilder& DescontoCondicional(Currency V) override;
  IItemBuilder& FreteCompoeBase(bool V) override;
  IItemBuilder& DiferimentoICMS(Currency APercentual) override;
  IItemBuilder& CredSimples(Currency APAliq) override;
  IItemBuilder& ReducaoBaseST(Currency V) override;
  IItemBuilder& DifalBaseDupla(bool V) override;
  // Needs Quantidade as well, since the tax is the product of the two.
  IItemBuilder& AliqPisPorUnidade(Currency AVPorUnidade) override;
  IItemBuilder& AliqCofinsPorUnidade(Currency AVPorUnidade) override;
  IItemBuilder& RetPIS(Currency APAliq) override;
  IItemBuilder& RetCOFINS(Currency APAliq) override;
  IItemBuilder& RetCSLL(Currency APAliq) override;
  IItemBuilder& RetIRRF(Currency APAliq) override;
  IItemBuilder& MonofasicoICMS(Currency AQtde, Currency AAdRem) override;
  IItemBuilder& MonofasicoICMSReten(Currency AQtde, Currency AAdRem) override;
  IItemBuilder& MonofasicoICMSRet(Currency AQtde, Currency AAdRem) override;
  IItemBuilder& DiferimentoICMSMono(Currency APercentual) override;
  IItemBuilder& DeduzICMSProprioST(Currency APAliq) override;
  // The way to reach item fields without a setter here, such as the withholding floor, ISS.Retido
  // or the second classification. The function gets the live item, not a copy, and should not keep
  // the reference beyond the builder's life.
  IItemBuilder& Bruto(const std::function<void(TItemFiscal&)>& AProc) override;

  IEmitenteBuilder& Regime(TRegimeTributario V) override;
  IEmitenteBuilder& UF(const std::string& V) override;
  IEmitenteBuilder& Municipio(const std::string& V) override;

  IDestinatarioBuilder& DestUF(const std::string& V) override;
  IDestinatarioBuilder& DestMunicipio(const std::string& V) override;
  IDestinatarioBuilder& ConsumidorFinal(bool V) override;
  IDestinatarioBuilder& Contribuinte(bool V) override;

  IOperacaoBuilder& Documento(TTipoDocumento V) override;
  IOperacaoBuilder& Finalidade(TFinalidadeOperacao V) override;
  IOperacaoBuilder& Cfop(const std::string& V) override;
  // Also the date for which the reform rates are looked up.
  IOperacaoBuilder& DataEmissao(vx::TDateTime V) override;
  IOperacaoBuilder& Interestadual(bool V) override;
  IOperacaoBuilder& Tributos(TTributos V) override;

 private:
  // Inputs persist between runs; use a new builder for an unrelated item, or values and flags from
  // the previous one carry over.
  TItemFiscal FItem;
  TPerfilFiscal FEmit;
  TPerfilFiscal FDest;
  TOperacaoFiscal FOp;
  // Shared rather than owned alone, so several builders can use one provider.
  std::shared_ptr<IProvedorRegrasRT> provedor_;
};

}  // namespace tax
