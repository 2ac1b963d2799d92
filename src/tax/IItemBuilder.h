/*
 * Gives the item's values to the engine through chained calls. Since setters return this
 * interface, a chain stays on the item until inherited navigation switches to the issuer,
 * recipient or operation, or Calcular runs the engine. Bruto opens the underlying item itself to a
 * callback.
 */
#pragma once
// Setters of the item; each returns the builder again.
#include <functional>
#include <string>

#include "tax/IFiscalNav.h"
#include "tax/TItemFiscal.h"

namespace tax {

// The virtual base lets one class implement several builder interfaces over a single IFiscalNav.
// With ordinary inheritance each interface would bring its own copy, and converting that class to
// IFiscalNav would be ambiguous.
class IItemBuilder : public virtual IFiscalNav {
 public:
  // Amounts, quantities and rates share the Currency type, so the compiler cannot tell a value
  // handed to the wrong setter.
  virtual IItemBuilder& VProd(Currency V) = 0;
  virtual IItemBuilder& Quantidade(Currency V) = 0;
  virtual IItemBuilder& Frete(Currency V) = 0;
  virtual IItemBuilder& Seguro(Currency V) = 0;
  virtual IItemBuilder& Outras(Currency V) = 0;
  virtual IItemBuilder& Desconto(Currency V) = 0;
  virtual IItemBuilder& ImpostoImportacao(Currency V) = 0;
  virtual IItemBuilder& Servico(Currency V) = 0;
  virtual IItemBuilder& Origem(const std::string& V) = 0;
  virtual IItemBuilder& Cst(const std::string& V) = 0;
  virtual IItemBuilder& AliqICMS(Currency V) = 0;
  virtual IItemBuilder& ReducaoICMS(Currency V) = 0;
  virtual IItemBuilder& Desoneracao(int32_t AMotivo) = 0;
  virtual IItemBuilder& BaseICMS(Currency V) = 0;
  virtual IItemBuilder& DestacaICMSSimples(bool V) = 0;
  virtual IItemBuilder& ICMSInformado(Currency V) = 0;
  virtual IItemBuilder& STInformado(Currency V) = 0;
  // The rate and the switch are separate arguments, so a rate can be given with the switch off.
  virtual IItemBuilder& FCP(Currency AAliq, bool ACalcula) = 0;
  virtual IItemBuilder& MVA(Currency V) = 0;
  virtual IItemBuilder& AliqInterestadual(Currency V) = 0;
  virtual IItemBuilder& AliqInternaDestino(Currency V) = 0;
  virtual IItemBuilder& FCPST(Currency V) = 0;
  virtual IItemBuilder& AliqICMSST(Currency V) = 0;
  // Switches to IPI by percentage; a per-unit amount set before is kept.
  virtual IItemBuilder& IPI(Currency AAliq) = 0;
  virtual IItemBuilder& IPIPorUnidade(Currency AValorUnidade) = 0;
  virtual IItemBuilder& ReducaoIPI(Currency V) = 0;
  virtual IItemBuilder& CstIPI(const std::string& V) = 0;
  // The CST and its rate are passed together, so one call states both.
  virtual IItemBuilder& Pis(const std::string& ACst, Currency AAliq) = 0;
  virtual IItemBuilder& Cofins(const std::string& ACst, Currency AAliq) = 0;
  virtual IItemBuilder& BasePisCofins(Currency V) = 0;
  virtual IItemBuilder& AbaterICMSPisCofins(bool V) = 0;
  virtual IItemBuilder& AliqISS(Currency V) = 0;
  virtual IItemBuilder& CClassTrib(const std::string& V) = 0;
  virtual IItemBuilder& DescontoCondicional(Currency V) = 0;
  virtual IItemBuilder& FreteCompoeBase(bool V) = 0;
  virtual IItemBuilder& DiferimentoICMS(Currency APercentual) = 0;
  virtual IItemBuilder& CredSimples(Currency APAliq) = 0;
  virtual IItemBuilder& ReducaoBaseST(Currency V) = 0;
  virtual IItemBuilder& DifalBaseDupla(bool V) = 0;
  virtual IItemBuilder& AliqPisPorUnidade(Currency AVPorUnidade) = 0;
  virtual IItemBuilder& AliqCofinsPorUnidade(Currency AVPorUnidade) = 0;
  virtual IItemBuilder& RetPIS(Currency APAliq) = 0;
  virtual IItemBuilder& RetCOFINS(Currency APAliq) = 0;
  virtual IItemBuilder& RetCSLL(Currency APAliq) = 0;
  virtual IItemBuilder& RetIRRF(Currency APAliq) = 0;
  // Quantity comes first and the per-unit rate second; both are Currency, so swapped arguments
  // compile. The two setters below take the same order.
  virtual IItemBuilder& MonofasicoICMS(Currency AQtde, Currency AAdRem) = 0;
  virtual IItemBuilder& MonofasicoICMSReten(Currency AQtde, Currency AAdRem) = 0;
  virtual IItemBuilder& MonofasicoICMSRet(Currency AQtde, Currency AAdRem) = 0;
  virtual IItemBuilder& DiferimentoICMSMono(Currency APercentual) = 0;
  virtual IItemBuilder& DeduzICMSProprioST(Currency APAliq) = 0;
  // For any field without a setter; an empty procedure is ignored.
  virtual IItemBuilder& Bruto(const std::function<void(TItemFiscal&)>& AProc) = 0;
};

}  // namespace tax
