/*
 * Converts emission type, environment, modal, event, unit and ICMS values to text, and the first
 * three back from text. Those three pass parallel constant arrays to the linear scans of
 * TabelaCodigos.h, where row n of the codes belongs to row n of the values. The event functions
 * delegate to TipoEventoParaCodigo and TipoEventoParaNome, the latter behind a filter, while the
 * ICMS caption is picked by ordinal. Nothing here keeps state, so the functions can be called in
 * any order.
 */
#include "dfe/codes/ConversaoLegada.h"

#include <array>

#include "dfe/codes/Conversao.h"
#include "dfe/codes/TabelaCodigos.h"

namespace dfe {
namespace {

// Keep both arrays in step: the scan stops at the end of the shorter one, so a code without a
// value would simply not be found. "9" is the ninth row and gives teOffLine.
constexpr std::string_view kTpEmisCodigos[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr TZORoTipoEmissao kTpEmisValores[] = {teNormal, teContingencia, teSCAN,  teDPEC,   teFSDA,
                                               teSVCAN,  teSVCRS,        teSVCSP, teOffLine};

constexpr std::string_view kTpAmbCodigos[] = {"1", "2"};
constexpr TZORoTipoAmbiente kTpAmbValores[] = {taProducao, taHomologacao};

// The leading zero is part of the code, since whole texts are compared: "01" gives mdRodoviario
// with ok true, while "1" matches no row and gives mdRodoviario with ok false.
constexpr std::string_view kModalCodigos[] = {"01", "02", "03", "04", "05", "06"};
constexpr TModal kModalValores[] = {mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal};
constexpr std::string_view kModalDescricoes[] = {"RODOVIÁRIO",  "AÉREO",      "AQUAVIÁRIO",
                                                 "FERROVIÁRIO", "DUTOVIÁRIO", "MULTIMODAL"};

// Indexed by the ordinal of TCSTIcms, so the rows follow the enumeration and not the numeric
// codes: cstICMSSN is ordinal 16 and picks "90 - SIMPLES NACIONAL". The eight empty rows hold
// places 25 to 32, cst01 to cst74, so that cstPart20 lands on 33.
constexpr std::string_view kDescricaoCSTIcms[] = {
    "VAZIO",
    "00 - TRIBUTAÇÃO NORMAL DO ICMS",
    "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS",
    "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "40 - ICMS ISENÇÃO",
    "41 - ICMS NÃO TRIBUTADO",
    "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO",
    "50 - ICMS SUSPENSÃO",
    "51 - ICMS DIFERIDO",
    "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA",
    "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
    "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST",
    "81 - ICMS DEVIDO À OUTRA UF",
    "90 - ICMS OUTROS",
    "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE",
    "90 - SIMPLES NACIONAL",
    "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA",
    "90 - OUTROS - PARTILHA",
    "41 - NÃO TRIBUTADO - REPASSE",
    "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE",
    "02 - Tributação monofásica própria sobre combustíveis",
    "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis",
    "53 - Tributação monofásica sobre combustíveis com recolhimento diferido",
    "61 - Tributação monofásica sobre combustíveis cobrada anteriormente",
    "", "", "", "", "", "", "", "",
    // The shared situation with partition gets a caption of its own, in the style
    // of the other partition rows, so that it is not printed as plain situation 10.
    "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS - PARTILHA"};
// Checks the length only, 34 rows for a last ordinal of 33; two rows swapped by mistake would
// still compile.
static_assert(std::size(kDescricaoCSTIcms) == static_cast<std::size_t>(cstPart20) + 1);

}  // namespace

std::string TpEmisParaTexto(TZORoTipoEmissao v) { return ValorEnumeradoParaTexto(v, kTpEmisCodigos, kTpEmisValores); }
TZORoTipoEmissao TextoParaTpEmis(bool& ok, std::string_view s) {
  return TextoParaValorEnumerado(ok, s, kTpEmisCodigos, kTpEmisValores);
}

std::string TpAmbParaTexto(TZORoTipoAmbiente v) { return ValorEnumeradoParaTexto(v, kTpAmbCodigos, kTpAmbValores); }
TZORoTipoAmbiente TextoParaTpAmb(bool& ok, std::string_view s) {
  return TextoParaValorEnumerado(ok, s, kTpAmbCodigos, kTpAmbValores);
}

std::string TpModalParaTexto(TModal v) { return ValorEnumeradoParaTexto(v, kModalCodigos, kModalValores); }
TModal TextoParaTpModal(bool& ok, std::string_view s) {
  return TextoParaValorEnumerado(ok, s, kModalCodigos, kModalValores);
}

// Reuses the member-to-code scan with captions in place of codes; a value outside the enumeration
// matches no row and gives an empty text.
std::string DescricaoModal(TModal v) {
  return ValorEnumeradoParaTexto(v, kModalDescricoes, kModalValores);
}

std::string TpEventoParaCodigo(TZORoTipoEvento v) { return TipoEventoParaCodigo(v); }

std::string TpEventoParaNome(TZORoTipoEvento v) {
  switch (v) {
    // The older name table has no row for these members.
    case teComprEntrega:
    case teCancComprEntrega:
    case teInclusaoDFe:
    case teAutorizadoSubstituicao:
    case teAutorizadoAjuste:
    case teLiberacaoPrazoCancelado:
    case tePagamentoOperacao:
    case teConfirmaServMDFe:
    case teAlteracaoPagtoServMDFe:
    case teInsucessoEntregaNFe:
    case teCancInsucessoEntregaNFe:
      return "";
    // A member added to the enumeration lands here and takes its name from the newer table, unless
    // it is listed above.
    default:
      return TipoEventoParaNome(v);
  }
}

std::string SiglaUnidadeMedida(TUnidMed v) {
  switch (v) {
    case uM3: return "M3";
    case uKG: return "KG";
    case uTON: return "TON";
    case uUNIDADE: return "UND";
    case uLITROS: return "LT";
    case uMMBTU: return "MMBTU";
  }
  // Reached only by a value that is no member, such as 6 cast to TUnidMed, because each member
  // returns inside the switch.
  return "NÃO DEFINIDO";
}

std::string DescricaoCSTIcms(TCSTIcms v) { return ValorEnumeradoPorIndice(v, kDescricaoCSTIcms); }

}  // namespace dfe
