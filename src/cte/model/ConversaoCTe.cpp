/*
 * Converts the enumerations of the CT-e model to code texts and back, and some of them to labels
 * for people. Two table shapes carry the data: plain arrays, where an entry's position is the
 * member's ordinal, and pair rows, where each row names its member, so codes may skip values or
 * differ from the ordinal. Writer and reader of a type share one table, so a single edit changes
 * both directions. Array readers throw on an unknown text, while pair readers pass the caller's ok
 * to the common lookup. The tables are constant, so calls need no order.
 */
#include "cte/model/ConversaoCTe.h"

#include <iterator>

#include "cte/model/TabelaCodigos.h"
#include "dfe/base/EZORoException.h"

namespace cte {

using detail::LinhaCodigo;
using detail::TextoParaValor;
using detail::TextoPorOrdinal;
using detail::ValorParaTexto;

namespace {

// Array converters: one code per member, in member order; reading compares
// exactly and refuses what is not a code.
template <class E, size_t N>
E ValorPorCodigoExato(std::string_view s, const std::string_view (&codigos)[N], const char* tipo) {
  // The index itself becomes the member, so the array must follow the enumeration from ordinal 0
  // without gaps. Reading "04" from kModeloNF matches at index 1 and yields moNFProdutor; "4"
  // matches nothing, since no zero is added and no blank is trimmed.
  for (size_t i = 0; i < N; ++i)
    if (codigos[i] == s) return static_cast<E>(i);
  // Reached only when no entry matched. The message carries the type's name and the rejected text,
  // which tells apart the readers that share this template.
  throw dfe::EZORoException(std::string("Valor string inválido para ") + tipo + ": " +
                            std::string(s));
}

constexpr std::string_view kModeloNF[] = {"01", "04"};
// Ties the array's length to the last member: a member added at the end without its code stops the
// build. Only the count is checked, so two swapped entries would still compile and change the
// codes.
static_assert(std::size(kModeloNF) == moNFProdutor + 1);
constexpr std::string_view kClassDuto[] = {"", "1", "2", "3"};
static_assert(std::size(kClassDuto) == tcdOleoduto + 1);
// The codes the pipeline modal's schema allows: 0 point-to-point, 1 entry capacity,
// 2 exit capacity; no code when the member is unset.
constexpr std::string_view kTipoContratacao[] = {"", "0", "1", "2"};
// Code and ordinal differ by one here: "0" sits at index 1 and "2" at index 3, which is
// tcCapacidadeSaida. A number cast straight to the enumeration would give the wrong member.
static_assert(std::size(kTipoContratacao) == tcCapacidadeSaida + 1);

constexpr LinhaCodigo<TzcteFormaPagamento> kFormaPagamento[] = {
    {"0", fpPago},
    {"1", fpAPagar},
    {"2", fpOutros},
};
constexpr LinhaCodigo<TzcteTipoCTe> kTipoCTe[] = {
    {"0", tcNormal}, {"1", tcComplemento}, {"2", tcAnulacao},      {"3", tcSubstituto},
    {"4", tcGTVe},   {"5", tcCTeSimp},     {"6", tcSubstCTeSimpl},
};
// The codes jump from "4" to "6", so from tsTranspPessoas on the code is no longer the ordinal:
// tsGTV has ordinal 8 and code "9". This is why the type needs pair rows rather than an array.
constexpr LinhaCodigo<TzcteTipoServico> kTipoServico[] = {
    {"0", tsNormal},        {"1", tsSubcontratacao}, {"2", tsRedespacho},
    {"3", tsIntermediario}, {"4", tsMultimodal},     {"6", tsTranspPessoas},
    {"7", tsTranspValores}, {"8", tsExcessoBagagem}, {"9", tsGTV},
};
// Yes is "0" and no is "1", the reverse of kLotacao below. Neither table can stand in for the
// other, nor can the code be read as a plain boolean.
constexpr LinhaCodigo<TzcteRetira> kRetira[] = {
    {"0", rtSim},
    {"1", rtNao},
};
constexpr LinhaCodigo<TzcteTomador> kTomador[] = {
    {"0", tmRemetente},    {"1", tmExpedidor}, {"2", tmRecebedor},
    {"3", tmDestinatario}, {"4", tmOutros},
};
constexpr LinhaCodigo<TzcteLotacao> kLotacao[] = {
    {"0", ltNao},
    {"1", ltSim},
};
// The letters are the Portuguese initials, so east is "L" and west is "O".
constexpr LinhaCodigo<TzcteDirecao> kDirecao[] = {
    {"N", drNorte},
    {"L", drLeste},
    {"S", drSul},
    {"O", drOeste},
};
constexpr LinhaCodigo<TzcteTipoTrafego> kTipoTrafego[] = {
    {"0", ttProprio},
    {"1", ttMutuo},
    {"2", ttRodoferroviario},
    {"3", ttRodoviario},
};
// "-1" is a code of its own for tdNaoInformado, distinct from "0", which says that there is no
// date. The two must not be merged when rows are edited.
constexpr LinhaCodigo<TzcteTipoDataPeriodo> kTipoDataPeriodo[] = {
    {"0", tdSemData},     {"1", tdNaData},    {"2", tdAteData},
    {"3", tdApartirData}, {"4", tdNoPeriodo}, {"-1", tdNaoInformado},
};
// Same layout as the date table above, "-1" included, but for another enumeration: "2" is
// thAteHorario here and tdAteData there.
constexpr LinhaCodigo<TzcteTipoHorarioIntervalo> kTipoHorarioIntervalo[] = {
    {"0", thSemHorario},     {"1", thNoHorario},   {"2", thAteHorario},
    {"3", thApartirHorario}, {"4", thNoIntervalo}, {"-1", thNaoInformado},
};
// Two-character codes with wide gaps, so the leading zero of "00" is part of the text and the
// position of a row says nothing about its code.
constexpr LinhaCodigo<TzcteTipoDocumento> kTipoDocumento[] = {
    {"00", tdDeclaracao}, {"10", tdDutoviario}, {"59", tdCFeSAT}, {"65", tdNFCe}, {"99", tdOutros},
};
// Runs from "00" to "13" without a gap and then jumps to "99" for daOutros. A new kind needs a row
// with its own code, whatever its place in the list.
constexpr LinhaCodigo<TzcteTipoDocumentoAnterior> kTipoDocumentoAnterior[] = {
    {"00", daCTRC}, {"01", daCTAC}, {"02", daACT},  {"03", daNF7}, {"04", daNF27},
    {"05", daCAN},  {"06", daCTMC}, {"07", daATRE}, {"08", daDTA}, {"09", daCAI},
    {"10", daCCPI}, {"11", daCA},   {"12", daTIF},  {"13", daBL},  {"99", daOutros},
};
constexpr LinhaCodigo<TzcteTipoPropriedade> kTipoPropriedade[] = {
    {"P", tpProprio},
    {"T", tpTerceiro},
};
constexpr LinhaCodigo<TzcteTrafegoMutuo> kTrafegoMutuo[] = {
    {"1", tmOrigem},
    {"2", tmDestino},
};
constexpr LinhaCodigo<TzcnindNegociavel> kIndNegociavel[] = {
    {"0", inNaoNegociavel},
    {"1", inNegociavel},
};
constexpr LinhaCodigo<TzcteTipoVeiculo> kTipoVeiculo[] = {
    {"0", tvTracao},
    {"1", tvReboque},
};
// The first four codes name the same roles as kTomador, but "4" is the issuer here and tmOutros
// there. A code read for one field must not be converted with the other's table.
constexpr LinhaCodigo<TzcteRspSeg> kRspSeg[] = {
    {"0", rsRemetente},    {"1", rsExpedidor},   {"2", rsRecebedor},
    {"3", rsDestinatario}, {"4", rsEmitenteCTe}, {"5", rsTomadorServico},
};
constexpr LinhaCodigo<TEspecie> kEspecie[] = {
    {"1", teNumerario},
    {"2", teCheque},
    {"3", teMoeda},
    {"4", teOutros},
};
// Numbered from "01" to "15", then "99" for imOUTRO. The codes keep two digits, so "1" is not the
// text of any row.
constexpr LinhaCodigo<TpInfManu> kInfManu[] = {
    {"01", imCEEAV}, {"02", imAPCDEA}, {"03", imSAC},   {"04", imAPDENR},
    {"05", imAPQI},  {"06", imGSR},    {"07", imNR},    {"08", imAPCC},
    {"09", imAAGA},  {"10", imPI965},  {"11", imPI966}, {"12", imPI967},
    {"13", imPI968}, {"14", imPI969},  {"15", imPI970}, {"99", imOUTRO},
};
constexpr LinhaCodigo<TpUniMed> kUniMed[] = {
    {"1", umKG}, {"2", umKGG}, {"3", umLitros}, {"4", umTI}, {"5", umUnidades},
};
// tpContinuo belongs to this enumeration although its prefix matches the members of
// TzcteTipoPropriedade and TtpPrest.
constexpr LinhaCodigo<TtpFretamento> kTipoFretamento[] = {
    {"", tfNenhum},
    {"1", tfEventual},
    {"2", tpContinuo},
};
constexpr LinhaCodigo<TtpComp> kTipoComp[] = {
    {"1", tcCustodia}, {"2", tcEmbarque},  {"3", tcTempodeespera},
    {"4", tcMalote},   {"5", tcAdValorem}, {"6", tcOutros},
};
constexpr LinhaCodigo<TtpNumerario> kTipoNumerario[] = {
    {"1", tnNacional},
    {"2", tnEstrangeiro},
};
constexpr LinhaCodigo<TCRT> kCRT[] = {
    {"", crtNenhum},        {"1", crtSimplesNacional},    {"2", crtSimplesExcessoReceita},
    {"3", crtRegimeNormal}, {"4", crtSimplesNacionalMEI},
};
// tmOutro here and tmOutros in kTomador are one letter apart but belong to different enumerations,
// with the same code "4" in each.
constexpr LinhaCodigo<TtpMotivo> kTipoMotivo[] = {
    {"1", tmNaoEncontrado},
    {"2", tmRecusa},
    {"3", tmInexistente},
    {"4", tmOutro},
};
constexpr LinhaCodigo<TtpPrest> kTipoPrest[] = {
    {"1", tpTotal},
    {"2", tpParcial},
};

// Labels indexed by ordinal, not by code. No function here turns a label back into a member, so
// rewording one leaves the codes as they are.
constexpr std::string_view kDescricaoTipoCTe[] = {
    "NORMAL",
    "COMPLEMENTO",
    "ANULAÇÃO",
    "SUBSTITUTO",
    "GTVe",
    "CTe Simplificado",
    "CTe Simplificado Substituto",
};
static_assert(std::size(kDescricaoTipoCTe) == tcSubstCTeSimpl + 1);
constexpr std::string_view kDescricaoFormaPagamento[] = {
    "PAGO",
    "A PAGAR",
    "OUTROS",
};
static_assert(std::size(kDescricaoFormaPagamento) == fpOutros + 1);
// Nine labels for ordinals 0 to 8, with no slot for the missing code "5". An empty entry added to
// line up with the codes would shift each label after it and fail the assertion below.
constexpr std::string_view kDescricaoTipoServico[] = {
    "NORMAL",
    "SUBCONTRATAÇÃO",
    "REDESPACHO",
    "REDESP. INTERMEDIÁRIO",
    "VINC. A MULTIMODAL",
    "TRANSP. PESSOAS",
    "TRANSP. VALORES",
    "EXCESSO BAGAGEM",
    "GTV",
};
static_assert(std::size(kDescricaoTipoServico) == tsGTV + 1);
constexpr std::string_view kDescricaoTomador[] = {
    "REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO", "OUTROS",
};
static_assert(std::size(kDescricaoTomador) == tmOutros + 1);
// Separate from kDescricaoTomador because the lists part ways after the fourth label: index 4 is
// "EMITENTE" here and "OUTROS" there.
constexpr std::string_view kDescricaoRspSeg[] = {
    "REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO", "EMITENTE", "TOMADOR SERVICO",
};
static_assert(std::size(kDescricaoRspSeg) == rsTomadorServico + 1);
constexpr std::string_view kDescricaoTipoMotivo[] = {
    "Não Encontrado",
    "Recusa",
    "Inexistente",
    "Outro",
};
static_assert(std::size(kDescricaoTipoMotivo) == tmOutro + 1);

}  // namespace

std::string ModeloNFParaTexto(TzcteModeloNF v) {
  return TextoPorOrdinal(v, kModeloNF);
}
// Has no ok flag: a caller that may meet an unknown model has to catch EZORoException.
TzcteModeloNF TextoParaModeloNF(std::string_view s) {
  return ValorPorCodigoExato<TzcteModeloNF>(s, kModeloNF, "TzcteModeloNF");
}

std::string ClassDutoParaTexto(TclassDuto v) {
  return TextoPorOrdinal(v, kClassDuto);
}
TclassDuto TextoParaClassDuto(std::string_view s) {
  return ValorPorCodigoExato<TclassDuto>(s, kClassDuto, "TclassDuto");
}
// Offers the same signature as the pair readers, but ok is neither read nor written. The outcome
// shows only in the return value or in the exception, so a caller must not take ok as the result.
TclassDuto TextoParaClassDuto(bool& /*ok*/, std::string_view s) {
  return TextoParaClassDuto(s);
}

std::string TipoContratacaoParaTexto(TtpContratacao v) {
  return TextoPorOrdinal(v, kTipoContratacao);
}
TtpContratacao TextoParaTipoContratacao(std::string_view s) {
  return ValorPorCodigoExato<TtpContratacao>(s, kTipoContratacao, "TtpContratacao");
}
// As with the duct class, ok keeps whatever value the caller gave it, and an unknown code leaves
// as an exception.
TtpContratacao TextoParaTipoContratacao(bool& /*ok*/, std::string_view s) {
  return TextoParaTipoContratacao(s);
}

std::string FormaPagamentoParaTexto(TzcteFormaPagamento v) {
  return ValorParaTexto(v, kFormaPagamento);
}
// First of the readers that rely on ok. The flag goes by reference straight to the table lookup,
// and nothing in this function adds a check or throws by itself.
TzcteFormaPagamento TextoParaFormaPagamento(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kFormaPagamento);
}

std::string TipoCTeParaTexto(TzcteTipoCTe v) {
  return ValorParaTexto(v, kTipoCTe);
}
TzcteTipoCTe TextoParaTipoCTe(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoCTe);
}

// Gives the code, not the ordinal: tsTranspPessoas is paired with "6" although its label stands at
// index 5. DescricaoTipoServico must be used for the label.
std::string TipoServicoParaTexto(TzcteTipoServico v) {
  return ValorParaTexto(v, kTipoServico);
}
TzcteTipoServico TextoParaTipoServico(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoServico);
}

// The text follows the inverted pairing of kRetira, so rtSim is written as "0".
std::string RetiraParaTexto(TzcteRetira v) {
  return ValorParaTexto(v, kRetira);
}
TzcteRetira TextoParaRetira(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kRetira);
}

std::string TomadorParaTexto(TzcteTomador v) {
  return ValorParaTexto(v, kTomador);
}
TzcteTomador TextoParaTomador(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTomador);
}

std::string LotacaoParaTexto(TzcteLotacao v) {
  return ValorParaTexto(v, kLotacao);
}
TzcteLotacao TextoParaLotacao(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kLotacao);
}

std::string DirecaoParaTexto(TzcteDirecao v) {
  return ValorParaTexto(v, kDirecao);
}
TzcteDirecao TextoParaDirecao(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kDirecao);
}

std::string TipoTrafegoParaTexto(TzcteTipoTrafego v) {
  return ValorParaTexto(v, kTipoTrafego);
}
TzcteTipoTrafego TextoParaTipoTrafego(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoTrafego);
}

std::string TipoDataPeriodoParaTexto(TzcteTipoDataPeriodo v) {
  return ValorParaTexto(v, kTipoDataPeriodo);
}
TzcteTipoDataPeriodo TextoParaTipoDataPeriodo(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoDataPeriodo);
}

std::string TipoHorarioIntervaloParaTexto(TzcteTipoHorarioIntervalo v) {
  return ValorParaTexto(v, kTipoHorarioIntervalo);
}
TzcteTipoHorarioIntervalo TextoParaTipoHorarioIntervalo(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoHorarioIntervalo);
}

std::string TipoDocumentoParaTexto(TzcteTipoDocumento v) {
  return ValorParaTexto(v, kTipoDocumento);
}
TzcteTipoDocumento TextoParaTipoDocumento(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoDocumento);
}

std::string TipoDocumentoAnteriorParaTexto(TzcteTipoDocumentoAnterior v) {
  return ValorParaTexto(v, kTipoDocumentoAnterior);
}
// Not interchangeable with TextoParaTipoDocumento, though both take two-character codes: "10" is
// daCCPI here and tdDutoviario there.
TzcteTipoDocumentoAnterior TextoParaTipoDocumentoAnterior(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoDocumentoAnterior);
}

std::string TipoPropriedadeParaTexto(TzcteTipoPropriedade v) {
  return ValorParaTexto(v, kTipoPropriedade);
}
TzcteTipoPropriedade TextoParaTipoPropriedade(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoPropriedade);
}

std::string TrafegoMutuoParaTexto(TzcteTrafegoMutuo v) {
  return ValorParaTexto(v, kTrafegoMutuo);
}
TzcteTrafegoMutuo TextoParaTrafegoMutuo(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTrafegoMutuo);
}

std::string IndNegociavelParaTexto(TzcnindNegociavel v) {
  return ValorParaTexto(v, kIndNegociavel);
}
TzcnindNegociavel TextoParaIndNegociavel(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kIndNegociavel);
}

std::string TipoVeiculoParaTexto(TzcteTipoVeiculo v) {
  return ValorParaTexto(v, kTipoVeiculo);
}
TzcteTipoVeiculo TextoParaTipoVeiculo(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoVeiculo);
}

std::string RspSegParaTexto(TzcteRspSeg v) {
  return ValorParaTexto(v, kRspSeg);
}
// For the insurance role "5" is a valid code, rsTomadorServico, while the kTomador table ends at
// "4".
TzcteRspSeg TextoParaRspSeg(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kRspSeg);
}

std::string EspecieParaTexto(TEspecie v) {
  return ValorParaTexto(v, kEspecie);
}
TEspecie TextoParaEspecie(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kEspecie);
}

std::string InfManuParaTexto(TpInfManu v) {
  return ValorParaTexto(v, kInfManu);
}
TpInfManu TextoParaInfManu(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kInfManu);
}

std::string UniMedParaTexto(TpUniMed v) {
  return ValorParaTexto(v, kUniMed);
}
TpUniMed TextoParaUniMed(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kUniMed);
}

std::string TipoFretamentoParaTexto(TtpFretamento v) {
  return ValorParaTexto(v, kTipoFretamento);
}
TtpFretamento TextoParaTipoFretamento(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoFretamento);
}

std::string TipoCompParaTexto(TtpComp v) {
  return ValorParaTexto(v, kTipoComp);
}
TtpComp TextoParaTipoComp(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoComp);
}

std::string TipoNumerarioParaTexto(TtpNumerario v) {
  return ValorParaTexto(v, kTipoNumerario);
}
TtpNumerario TextoParaTipoNumerario(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoNumerario);
}

std::string CRTParaTexto(TCRT v) {
  return ValorParaTexto(v, kCRT);
}
TCRT TextoParaCRT(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kCRT);
}

std::string TipoMotivoParaTexto(TtpMotivo v) {
  return ValorParaTexto(v, kTipoMotivo);
}
// Codes start at "1" while the labels are indexed from 0, so the text must pass through this
// reader before DescricaoTipoMotivo: "4" gives tmOutro, ordinal 3, whose label is "Outro".
TtpMotivo TextoParaTipoMotivo(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoMotivo);
}

std::string TipoPrestParaTexto(TtpPrest v) {
  return ValorParaTexto(v, kTipoPrest);
}
TtpPrest TextoParaTipoPrest(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kTipoPrest);
}

// Uses the ordinal as an index, so the label array has to stay in the enumeration's order;
// tcSubstCTeSimpl, ordinal 6, takes the seventh label.
std::string DescricaoTipoCTe(TzcteTipoCTe v) {
  return TextoPorOrdinal(v, kDescricaoTipoCTe);
}
std::string DescricaoFormaPagamento(TzcteFormaPagamento v) {
  return TextoPorOrdinal(v, kDescricaoFormaPagamento);
}
// For tsGTV this reads index 8 and gives "GTV", while TipoServicoParaTexto uses the pair row and
// gives "9".
std::string DescricaoTipoServico(TzcteTipoServico v) {
  return TextoPorOrdinal(v, kDescricaoTipoServico);
}
std::string DescricaoTomador(TzcteTomador v) {
  return TextoPorOrdinal(v, kDescricaoTomador);
}
std::string DescricaoRspSeg(TzcteRspSeg v) {
  return TextoPorOrdinal(v, kDescricaoRspSeg);
}
// Takes the member, never the number of the code: index 1 is "Recusa", whereas code "1" stands for
// tmNaoEncontrado.
std::string DescricaoTipoMotivo(TtpMotivo v) {
  return TextoPorOrdinal(v, kDescricaoTipoMotivo);
}

}  // namespace cte
