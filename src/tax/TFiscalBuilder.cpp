/*
 * Stores the caller's values in the item, profiles and operation, then hands them to the engine.
 * Setters check nothing and may come in any order; a repeated call overwrites the earlier value.
 * Some also set a flag or mode that tells a calculator to use the value. Each returns the same
 * object through the interface of its group, so a chain continues with that group's setters.
 */
#include "tax/TFiscalBuilder.h"

#include "tax/TMotorFiscal.h"

namespace tax {

// A null provider is stored without complaint.
TFiscalBuilder::TFiscalBuilder(std::shared_ptr<IProvedorRegrasRT> AProvedor) : provedor_(std::move(AProvedor)) {}

std::unique_ptr<TResultadoFiscal> TFiscalBuilder::Calcular() {
  // Nothing is cleared here, so another call starts from the same inputs plus whatever was set in
  // between.
  return TMotorFiscal::Executar(FItem, FEmit, FDest, FOp, provedor_);
}

IItemBuilder& TFiscalBuilder::VProd(Currency V) {
  FItem.VProd = V;
  return *this;
}

// Multiplies the unit values of IPI and of PIS/COFINS CST 03; single-phase taxes have quantities
// of their own.
IItemBuilder& TFiscalBuilder::Quantidade(Currency V) {
  FItem.Quantidade = V;
  return *this;
}

// Counts in the IPI and PIS/COFINS bases only with FreteCompoeBase, but always in the reform base.
IItemBuilder& TFiscalBuilder::Frete(Currency V) {
  FItem.VFrete = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::Seguro(Currency V) {
  FItem.VSeg = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::Outras(Currency V) {
  FItem.VOutro = V;
  return *this;
}

// Give it as a positive amount: the bases subtract it.
IItemBuilder& TFiscalBuilder::Desconto(Currency V) {
  FItem.VDesc = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::ImpostoImportacao(Currency V) {
  FItem.VII = V;
  return *this;
}

// A positive value replaces the goods value as base for ISS and withholdings, whereas the reform
// base adds the two.
IItemBuilder& TFiscalBuilder::Servico(Currency V) {
  FItem.VServ = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::Origem(const std::string& V) {
  FItem.Origem = V;
  return *this;
}

// Stored as given. Blanks matter for a CSOSN, unlike the IPI and PIS/COFINS codes, which are
// trimmed when read.
IItemBuilder& TFiscalBuilder::Cst(const std::string& V) {
  FItem.ICMS.CstCsosn = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::AliqICMS(Currency V) {
  FItem.ICMS.PICMS = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::ReducaoICMS(Currency V) {
  FItem.ICMS.PReducaoICMS = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::Desoneracao(int32_t AMotivo) {
  FItem.ICMS.MotivoDesoneracao = AMotivo;
  return *this;
}

IItemBuilder& TFiscalBuilder::BaseICMS(Currency V) {
  // The flag tells an informed zero from no value at all; no other setter here turns it off again.
  FItem.ICMS.BaseICMSInformada = true;
  FItem.ICMS.VBCICMSInformada = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::DestacaICMSSimples(bool V) {
  FItem.Devolucao.DestacaICMSProprioSN = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::ICMSInformado(Currency V) {
  // Flag and amount go together, so zero can be informed too.
  FItem.Devolucao.UsarVICMSInformado = true;
  FItem.Devolucao.VICMSInformado = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::STInformado(Currency V) {
  FItem.Devolucao.UsarVICMSSTInformado = true;
  FItem.Devolucao.VICMSSTInformado = V;
  return *this;
}

// The rate is stored even when ACalcula is false.
IItemBuilder& TFiscalBuilder::FCP(Currency AAliq, bool ACalcula) {
  FItem.ICMS.PFCP = AAliq;
  FItem.ICMS.CalculaFCP = ACalcula;
  return *this;
}

IItemBuilder& TFiscalBuilder::MVA(Currency V) {
  FItem.ST.PMVA = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::AliqInterestadual(Currency V) {
  FItem.ICMS.PICMSInterestadual = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::AliqInternaDestino(Currency V) {
  FItem.ICMS.PICMSInternaDestino = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::FCPST(Currency V) {
  FItem.ST.PFCPST = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::AliqICMSST(Currency V) {
  FItem.ST.PICMSST = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::IPI(Currency AAliq) {
  // The last of IPI and IPIPorUnidade decides the mode. The other's value stays stored but is not
  // read.
  FItem.IPI.Modo = miPercentual;
  FItem.IPI.PIPI = AAliq;
  return *this;
}

IItemBuilder& TFiscalBuilder::IPIPorUnidade(Currency AValorUnidade) {
  FItem.IPI.Modo = miPorUnidade;
  FItem.IPI.VPorUnidade = AValorUnidade;
  return *this;
}

// Takes effect only in percentage mode and when above zero.
IItemBuilder& TFiscalBuilder::ReducaoIPI(Currency V) {
  FItem.IPI.PReducao = V;
  return *this;
}

// An empty code counts as taxed.
IItemBuilder& TFiscalBuilder::CstIPI(const std::string& V) {
  FItem.IPI.Cst = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::Pis(const std::string& ACst, Currency AAliq) {
  FItem.PISCOFINS.CstPis = ACst;
  FItem.PISCOFINS.PPIS = AAliq;
  return *this;
}

IItemBuilder& TFiscalBuilder::Cofins(const std::string& ACst, Currency AAliq) {
  FItem.PISCOFINS.CstCofins = ACst;
  FItem.PISCOFINS.PCOFINS = AAliq;
  return *this;
}

// Replaces the computed base for both taxes, which makes AbaterICMSPisCofins irrelevant.
IItemBuilder& TFiscalBuilder::BasePisCofins(Currency V) {
  FItem.PISCOFINS.BaseInformada = true;
  FItem.PISCOFINS.VBCInformada = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::AbaterICMSPisCofins(bool V) {
  FItem.PISCOFINS.AbaterICMS = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::AliqISS(Currency V) {
  FItem.ISS.PISS = V;
  return *this;
}

// While this is empty, the Seletivo and the regular-regime values are skipped.
IItemBuilder& TFiscalBuilder::CClassTrib(const std::string& V) {
  FItem.Reforma.CClassTrib = V;
  return *this;
}

// Kept apart from VDesc, the only discount that the IPI, PIS/COFINS and reform bases subtract.
IItemBuilder& TFiscalBuilder::DescontoCondicional(Currency V) {
  FItem.VDescCondicional = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::FreteCompoeBase(bool V) {
  FItem.FreteCompoeBase = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::DiferimentoICMS(Currency APercentual) {
  FItem.ICMS.PDiferimentoICMS = APercentual;
  return *this;
}

IItemBuilder& TFiscalBuilder::CredSimples(Currency APAliq) {
  FItem.ICMS.PCredSN = APAliq;
  return *this;
}

IItemBuilder& TFiscalBuilder::ReducaoBaseST(Currency V) {
  FItem.ST.PReducaoBaseST = V;
  return *this;
}

IItemBuilder& TFiscalBuilder::DifalBaseDupla(bool V) {
  FItem.DIFAL.BaseDupla = V;
  return *this;
}

// Used for CST 03 in place of the percentage: 10 units at 0.50 give 5.00.
IItemBuilder& TFiscalBuilder::AliqPisPorUnidade(Currency AVPorUnidade) {
  FItem.PISCOFINS.VPisPorUnidade = AVPorUnidade;
  return *this;
}

IItemBuilder& TFiscalBuilder::AliqCofinsPorUnidade(Currency AVPorUnidade) {
  FItem.PISCOFINS.VCofinsPorUnidade = AVPorUnidade;
  return *this;
}

// Withheld only if PIS, COFINS and CSLL together exceed the floor.
IItemBuilder& TFiscalBuilder::RetPIS(Currency APAliq) {
  FItem.Retencoes.PRetPIS = APAliq;
  return *this;
}

IItemBuilder& TFiscalBuilder::RetCOFINS(Currency APAliq) {
  FItem.Retencoes.PRetCOFINS = APAliq;
  return *this;
}

IItemBuilder& TFiscalBuilder::RetCSLL(Currency APAliq) {
  FItem.Retencoes.PRetCSLL = APAliq;
  return *this;
}

IItemBuilder& TFiscalBuilder::RetIRRF(Currency APAliq) {
  FItem.Retencoes.PRetIRRF = APAliq;
  return *this;
}

// Feeds the ICMS single-phase fields; the IBS/CBS ones are separate fields under Reforma.
IItemBuilder& TFiscalBuilder::MonofasicoICMS(Currency AQtde, Currency AAdRem) {
  FItem.Mono.QBCMonoICMS = AQtde;
  FItem.Mono.AdRemICMS = AAdRem;
  return *this;
}

IItemBuilder& TFiscalBuilder::MonofasicoICMSReten(Currency AQtde, Currency AAdRem) {
  FItem.Mono.QBCMonoRetenICMS = AQtde;
  FItem.Mono.AdRemICMSReten = AAdRem;
  return *this;
}

IItemBuilder& TFiscalBuilder::MonofasicoICMSRet(Currency AQtde, Currency AAdRem) {
  FItem.Mono.QBCMonoRetICMS = AQtde;
  FItem.Mono.AdRemICMSRet = AAdRem;
  return *this;
}

IItemBuilder& TFiscalBuilder::DiferimentoICMSMono(Currency APercentual) {
  FItem.Mono.PDifICMSMono = APercentual;
  return *this;
}

IItemBuilder& TFiscalBuilder::DeduzICMSProprioST(Currency APAliq) {
  // Setting the rate also switches the deduction on.
  FItem.ST.DeduzICMSProprioST = true;
  FItem.ST.PICMSProprioST = APAliq;
  return *this;
}

IItemBuilder& TFiscalBuilder::Bruto(const std::function<void(TItemFiscal&)>& AProc) {
  // Runs at once, so later setters can overwrite its changes. Calling an empty std::function would
  // throw, hence the test.
  if (AProc) AProc(FItem);
  return *this;
}

IEmitenteBuilder& TFiscalBuilder::Regime(TRegimeTributario V) {
  FEmit.Regime = V;
  return *this;
}

IEmitenteBuilder& TFiscalBuilder::UF(const std::string& V) {
  FEmit.UF = V;
  return *this;
}

IEmitenteBuilder& TFiscalBuilder::Municipio(const std::string& V) {
  FEmit.CodMunicipio = V;
  return *this;
}

// Together with the municipality and the issue date, this selects the reform rates.
IDestinatarioBuilder& TFiscalBuilder::DestUF(const std::string& V) {
  FDest.UF = V;
  return *this;
}

IDestinatarioBuilder& TFiscalBuilder::DestMunicipio(const std::string& V) {
  FDest.CodMunicipio = V;
  return *this;
}

IDestinatarioBuilder& TFiscalBuilder::ConsumidorFinal(bool V) {
  FDest.ConsumidorFinal = V;
  return *this;
}

IDestinatarioBuilder& TFiscalBuilder::Contribuinte(bool V) {
  FDest.Contribuinte = V;
  return *this;
}

IOperacaoBuilder& TFiscalBuilder::Documento(TTipoDocumento V) {
  FOp.TipoDocumento = V;
  return *this;
}

IOperacaoBuilder& TFiscalBuilder::Finalidade(TFinalidadeOperacao V) {
  FOp.Finalidade = V;
  return *this;
}

IOperacaoBuilder& TFiscalBuilder::Cfop(const std::string& V) {
  FOp.Cfop = V;
  return *this;
}

IOperacaoBuilder& TFiscalBuilder::DataEmissao(vx::TDateTime V) {
  FOp.DataEmissao = V;
  return *this;
}

IOperacaoBuilder& TFiscalBuilder::Interestadual(bool V) {
  FOp.Interestadual = V;
  return *this;
}

// Replaces the earlier choice rather than adding to it.
IOperacaoBuilder& TFiscalBuilder::Tributos(TTributos V) {
  FOp.Tributos = V;
  return *this;
}

}  // namespace tax
