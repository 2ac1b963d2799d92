/*
 * Converts between enumeration members and text codes by position: a member's number is the index
 * of its code in a constant table, and reading searches a table from the front and casts the index
 * found back to the member. Most types get their table, length check and two functions from one
 * DFE_CONVERSORES line; ICMS situations, events and schemas have tables of their own because their
 * two directions differ or only one exists. Writing gives empty text for a number outside the
 * table, while reading raises EZORoException, except where TextoParaCodigoCSTIBSCBS keeps an
 * unknown code. The tables are constant and nothing else is shared, so calls need no order.
 */
#include "dfe/codes/Conversao.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "dfe/codes/TabelaCodigos.h"
#include "dfe/base/EZORoException.h"

namespace dfe {
namespace {

// N is deduced from the array reference, so the bound always matches the table passed in. For
// TZORoTipoAmbiente, taHomologacao is 1 and gives "2". An empty result does not prove a bad value,
// since several tables hold an empty code for a real member.
template <std::size_t N, typename E>
std::string CodigoDe(const std::string_view (&codigos)[N], E v) {
  // A negative value becomes a very large size_t here, so the single upper comparison catches it
  // as well.
  const auto i = static_cast<std::size_t>(v);
  // A value outside the enumeration (a bad cast) gives no code instead of reading past the table.
  return i < N ? std::string(codigos[i]) : std::string();
}

// E comes first because callers name it and leave N to be deduced. The cast is right only while
// members count up from zero without gaps. The first match wins, so a repeated code reads as its
// lowest member: TCSTIBSCBS has an empty code at 0 and at 19 (cstDesconhecido), and empty text
// reads as member 0.
template <typename E, std::size_t N>
E MembroDe(const std::string_view (&codigos)[N], std::string_view s, std::string_view tipo) {
  for (std::size_t i = 0; i < N; ++i)
    if (codigos[i] == s) return static_cast<E>(i);
  // Codes are compared as text, not as numbers: "1" is not the modal "01" and raises "Valor string
  // inválido para TModal: 1". Empty text raises too, unless the table has an empty entry.
  throw EZORoException("Valor string inválido para " + std::string(tipo) + ": " + std::string(s));
}

}  // namespace

// One code per member, in member order; the static_assert keeps table and enumeration in step.
#define DFE_CONVERSORES(Enum, Ultimo, ParaTexto, TextoPara, NomeTipo, ...)        \
  namespace {                                                                  \
  constexpr std::string_view k##Enum[] = {__VA_ARGS__};                        \
  static_assert(std::size(k##Enum) == static_cast<std::size_t>(Ultimo) + 1);   \
  }                                                                            \
  std::string ParaTexto(Enum v) { return CodigoDe(k##Enum, v); }               \
  Enum TextoPara(std::string_view s) { return MembroDe<Enum>(k##Enum, s, NomeTipo); }

// The generated length check compares only counts, so two swapped codes still compile and convert
// wrongly; keep the codes in the order of the enumeration, not of their digits. TIndicador, for
// example, lists "1" before "0", because tiNao is member 1. A member added at the end needs its
// code here and also becomes the new second argument. Types with an empty entry, such as
// TIndicadorEx, accept empty text when read; TIndicador raises on it.
DFE_CONVERSORES(TZORoTipoImpressao, tiSimplificadoTipo2, TipoImpressaoParaTexto, TextoParaTipoImpressao,
                "TZORoTipoImpressao", "0", "1", "2", "3", "4", "5", "6")
DFE_CONVERSORES(TZORoTipoAmbiente, taHomologacao, TipoAmbienteParaTexto, TextoParaTipoAmbiente,
                "TZORoTipoAmbiente", "1", "2")
DFE_CONVERSORES(TZORoTipoEmissao, teOffLine, TipoEmissaoParaTexto, TextoParaTipoEmissao, "TZORoTipoEmissao",
                "1", "2", "3", "4", "5", "6", "7", "8", "9")
DFE_CONVERSORES(TZORoProcessoEmissao, peProvedorAssinaturaAutorizacao, ProcessoEmissaoParaTexto,
                TextoParaProcessoEmissao, "TZORoProcessoEmissao", "0", "1", "2", "3", "4")
DFE_CONVERSORES(TModal, mdMultimodal, ModalParaTexto, TextoParaModal, "TModal", "01", "02", "03", "04", "05",
                "06")
DFE_CONVERSORES(TIndicador, tiNao, IndicadorParaTexto, TextoParaIndicador, "TIndicador", "1", "0")
DFE_CONVERSORES(TIndicadorEx, tieNao, IndicadorExParaTexto, TextoParaIndicadorEx, "TIndicadorEx", "", "1", "0")
DFE_CONVERSORES(TTipoRodado, trOutros, TipoRodadoParaTexto, TextoParaTipoRodado, "TTipoRodado", "00", "01",
                "02", "03", "04", "05", "06")
DFE_CONVERSORES(TTipoCarroceria, tcSider, TipoCarroceriaParaTexto, TextoParaTipoCarroceria, "TTipoCarroceria",
                "00", "01", "02", "03", "04", "05")
DFE_CONVERSORES(TUnidTransp, utOutros, UnidTranspParaTexto, TextoParaUnidTransp, "TUnidTransp", "1", "2", "3",
                "4", "5", "6", "7")
DFE_CONVERSORES(TUnidCarga, ucOutros, UnidCargaParaTexto, TextoParaUnidCarga, "TUnidCarga", "1", "2", "3", "4")
DFE_CONVERSORES(TtpProp, tpOutros, TipoProprietarioParaTexto, TextoParaTipoProprietario, "TtpProp", "0", "1",
                "2")
DFE_CONVERSORES(TUnidMed, uMMBTU, UnidMedParaTexto, TextoParaUnidMed, "TUnidMed", "00", "01", "02", "03", "04",
                "05")
DFE_CONVERSORES(TTipoNavegacao, tnCabotagem, TipoNavegacaoParaTexto, TextoParaTipoNavegacao, "TTipoNavegacao",
                "0", "1")
DFE_CONVERSORES(TindIEDest, inNaoContribuinte, IndIEDestParaTexto, TextoParaIndIEDest, "TindIEDest", "1", "2",
                "9")
DFE_CONVERSORES(TtpEnteGov, tcgComiteGestorIBS, TipoEnteGovParaTexto, TextoParaTipoEnteGov, "TtpEnteGov", "",
                "1", "2", "3", "4", "5", "6")
DFE_CONVERSORES(TtpOperGov, togRecebimentoPagFornecPosterior, TipoOperGovParaTexto, TextoParaTipoOperGov,
                "TtpOperGov", "", "1", "2", "3", "4")
DFE_CONVERSORES(TCSTIBSCBS, cstDesconhecido, CSTIBSCBSParaTexto, TextoParaCSTIBSCBS, "TCSTIBSCBS", "", "000",
                "010", "011", "200", "220", "221", "222", "400", "410", "510", "515", "550", "620", "800", "810",
                "811", "820", "830", "")
DFE_CONVERSORES(TtpALCZFMCBS, tpALCZFMCBSOpInd, TipoALCZFMCBSParaTexto, TextoParaTipoALCZFMCBS, "TtpALCZFMCBS",
                "1", "2")
DFE_CONVERSORES(TTipoNFe, tnSaida, TipoNFeParaTexto, TextoParaTipoNFe, "TTipoNFe", "0", "1")
DFE_CONVERSORES(TOrigemMercadoria, oeVazio, OrigemMercadoriaParaTexto, TextoParaOrigemMercadoria,
                "TOrigemMercadoria", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "")
DFE_CONVERSORES(TCSOSNIcms, csosn900, CSOSNIcmsParaTexto, TextoParaCSOSNIcms, "TCSOSNIcms", "", "101", "102",
                "103", "201", "202", "203", "300", "400", "500", "900")
// The message of this one names the type in capitals; callers match on it.
DFE_CONVERSORES(TCSTPis, pis99, CSTPisParaTexto, TextoParaCSTPis, "TCSTPIS", "01", "02", "03", "04", "05", "06",
                "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99")
DFE_CONVERSORES(TCSTCofins, cof99, CSTCofinsParaTexto, TextoParaCSTCofins, "TCSTCofins", "01", "02", "03", "04",
                "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56", "60", "61", "62",
                "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99")
DFE_CONVERSORES(TtpIntegra, tiPagNaoIntegrado, TipoIntegraParaTexto, TextoParaTipoIntegra, "TtpIntegra", "",
                "1", "2")
DFE_CONVERSORES(TRegTribISSQN, RTISSNenhum, RegTribISSQNParaTexto, TextoParaRegTribISSQN, "TRegTribISSQN", "1",
                "2", "3", "4", "5", "6", "0")
DFE_CONVERSORES(TindIncentivo, iiNao, IndIncentivoParaTexto, TextoParaIndIncentivo, "TindIncentivo", "1", "2")
DFE_CONVERSORES(TtpNFDebito, tdDesenquadramentodoSN, TipoNFDebitoParaTexto, TextoParaTipoNFDebito,
                "TtpNFDebito", "", "01", "02", "03", "04", "05", "06", "07", "08")
DFE_CONVERSORES(TcCredPres, cp13, CredPresParaTexto, TextoParaCredPres, "TcCredPres", "", "01", "02", "03", "04",
                "05", "06", "07", "08", "09", "10", "11", "12", "13")
DFE_CONVERSORES(TIndAceitacao, iaAceite, IndAceitacaoParaTexto, TextoParaIndAceitacao, "TIndAceitacao", "0",
                "1")
DFE_CONVERSORES(TTpCredPresIBSZFM, tcpBensInformaticaOutros, TipoCredPresIBSZFMParaTexto,
                TextoParaTipoCredPresIBSZFM, "TTpCredPresIBSZFM", "", "0", "1", "2", "3", "4")

#undef DFE_CONVERSORES

namespace {

// Codes as written. Several members share one: "90" stands at positions 14, 15 and 18, and "10",
// "20", "41" and "60" stand twice each. A search of this table could therefore never reach the
// later members, which is why reading has its own.
constexpr std::string_view kCSTIcmsEscrito[] = {
    "",   "00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90", "90", "SN",
    "10", "90", "41", "60", "02", "15", "53", "61", "01", "12", "13", "14", "21", "72", "73", "74", "20"};
// Keys for reading, at the same positions as the written codes but with no repeats, so every
// member can be reached. The caller must pass the longer key to get the special member: "20" gives
// position 3, while "20part" gives position 33, cstPart20.
constexpr std::string_view kCSTIcmsLido[] = {
    "",    "00",     "10",     "20",    "30",    "40", "41", "45", "50", "51", "60", "70",
    "80",  "81",     "90",     "91",    "SN",    "10part", "90part", "41rep", "60rep", "02", "15", "53",
    "61",  "01",     "12",     "13",    "14",    "21", "72", "73", "74", "20part"};
// Both tables are measured against the same last member, so neither can gain or lose an entry
// alone. Their order is not checked, and an entry moved in one must be moved in the other.
static_assert(std::size(kCSTIcmsEscrito) == static_cast<std::size_t>(cstPart20) + 1);
static_assert(std::size(kCSTIcmsLido) == static_cast<std::size_t>(cstPart20) + 1);

// Codes start at 1 and members at 0, so "1" reads as member 0 and "4" as snEncerrado, which is 3.
constexpr std::string_view kSituacaoDFe[] = {"1", "2", "3", "4"};
static_assert(std::size(kSituacaoDFe) == static_cast<std::size_t>(snEncerrado) + 1);

// Code and name share a row so that one index serves both. The views point at string literals,
// which last as long as the program, so a row owns nothing.
struct TEventoLinha {
  std::string_view codigo;
  std::string_view nome;
};

// Rows follow the order of TZORoTipoEvento, and the member named at the end of each row is the
// guide when adding one. A code does not identify a row: "110112" belongs to both teEncerramento
// and teCancSubst, and "110115", "110116", "110117", "240140", "240150" and "240170" are also used
// twice. A search by code would stop at the first of the pair, so the kind of document must settle
// which is meant. Names need not repeat the member's: teVinculoPgto is "VinculoPagamento".
constexpr TEventoLinha kEventos[] = {
    {"-99999", "NaoMapeado"},  // teNaoMapeado
    {"110110", "CCe"},  // teCCe
    {"110111", "Cancelamento"},  // teCancelamento
    {"210200", "ManifDestConfirmacao"},  // teManifDestConfirmacao
    {"210210", "ManifDestCiencia"},  // teManifDestCiencia
    {"210220", "ManifDestDesconhecimento"},  // teManifDestDesconhecimento
    {"210240", "ManifDestOperNaoRealizada"},  // teManifDestOperNaoRealizada
    {"110112", "Encerramento"},  // teEncerramento
    {"110113", "EPEC"},  // teEPEC
    {"110114", "InclusaoCondutor"},  // teInclusaoCondutor
    {"110160", "MultiModal"},  // teMultiModal
    {"310620", "RegistroPassagem"},  // teRegistroPassagem
    {"510620", "RegistroPassagemBRId"},  // teRegistroPassagemBRId
    {"110140", "EPECNFe"},  // teEPECNFe
    {"610600", "RegistroCTe"},  // teRegistroCTe
    {"610501", "RegistroPassagemNFeCancelado"},  // teRegistroPassagemNFeCancelado
    {"610550", "RegistroPassagemNFeRFID"},  // teRegistroPassagemNFeRFID
    {"610601", "CTeCancelado"},  // teCTeCancelado
    {"610611", "MDFeCancelado"},  // teMDFeCancelado
    {"990900", "VistoriaSuframa"},  // teVistoriaSuframa
    {"111500", "PedProrrog1"},  // tePedProrrog1
    {"111501", "PedProrrog2"},  // tePedProrrog2
    {"111502", "CanPedProrrog1"},  // teCanPedProrrog1
    {"111503", "CanPedProrrog2"},  // teCanPedProrrog2
    {"411500", "EventoFiscoPP1"},  // teEventoFiscoPP1
    {"411501", "EventoFiscoPP2"},  // teEventoFiscoPP2
    {"411502", "EventoFiscoCPP1"},  // teEventoFiscoCPP1
    {"411503", "EventoFiscoCPP2"},  // teEventoFiscoCPP2
    {"610500", "RegistroPassagemNFe"},  // teRegistroPassagemNFe
    {"990910", "ConfInternalizacao"},  // teConfInternalizacao
    {"000000", "CTeAutorizado"},  // teCTeAutorizado
    {"610610", "MDFeAutorizado"},  // teMDFeAutorizado
    {"610110", "PrestDesacordo"},  // tePrestDesacordo
    {"110170", "GTV"},  // teGTV
    {"310610", "MDFeAutorizado2"},  // teMDFeAutorizado2
    {"110115", "NaoEmbarque"},  // teNaoEmbarque
    {"310611", "MDFeCancelado2"},  // teMDFeCancelado2
    {"610614", "MDFeAutorizadoComCTe"},  // teMDFeAutorizadoComCTe
    {"610510", "RegPasNfeProMDFe"},  // teRegPasNfeProMDFe
    {"610514", "RegPasNfeProMDFeCte"},  // teRegPasNfeProMDFeCte
    {"610554", "RegPasAutMDFeComCte"},  // teRegPasAutMDFeComCte
    {"610615", "CancelamentoMDFeAutComCTe"},  // teCancelamentoMDFeAutComCTe
    {"790700", "AverbacaoExportacao"},  // teAverbacaoExportacao
    {"240130", "AutCteComplementar"},  // teAutCteComplementar
    {"240131", "CancCteComplementar"},  // teCancCteComplementar
    {"240140", "CTeSubstituicao"},  // teCTeSubstituicao
    {"240150", "CTeAnulacao"},  // teCTeAnulacao
    {"240160", "LiberacaoEPEC"},  // teLiberacaoEPEC
    {"240170", "LiberacaoPrazoCanc"},  // teLiberacaoPrazoCanc
    {"440130", "AutorizadoRedespacho"},  // teAutorizadoRedespacho
    {"440140", "AutorizadoRedespIntermed"},  // teautorizadoRedespIntermed
    {"440150", "AutorizadoSubcontratacao"},  // teAutorizadoSubcontratacao
    {"440160", "AutorizadoServMultimodal"},  // teautorizadoServMultimodal
    {"110112", "CancelamentoPorSubstituicao"},  // teCancSubst
    {"110116", "AlteracaoPoltrona"},  // teAlteracaoPoltrona
    {"110180", "ComprEntrega"},  // teComprEntrega
    {"110181", "CancComprEntrega"},  // teCancComprEntrega
    {"110115", "InclusaoDFe"},  // teInclusaoDFe
    {"240140", "AutorizadoSubstituicao"},  // teAutorizadoSubstituicao
    {"240150", "AutorizadoAjuste"},  // teAutorizadoAjuste
    {"240170", "LiberacaoPrazoCancelado"},  // teLiberacaoPrazoCancelado
    {"110116", "PagamentoOperacao"},  // tePagamentoOperacao
    {"110117", "ExcessoBagagem"},  // teExcessoBagagem
    {"310112", "EncerramentoFisco"},  // teEncerramentoFisco
    {"110130", "ComprEntregaNFe"},  // teComprEntregaNFe
    {"110131", "CancComprEntregaNFe"},  // teCancComprEntregaNFe
    {"110150", "AtorInteressadoNFe"},  // teAtorInteressadoNFe
    {"610130", "ComprEntregaCTe"},  // teComprEntregaCTe
    {"610131", "CancComprEntregaCTe"},  // teCancComprEntregaCTe
    {"110117", "ConfirmaServMDFe"},  // teConfirmaServMDFe
    {"110118", "AlteracaoPagtoServMDFe"},  // teAlteracaoPagtoServMDFe
    {"610111", "CancPrestDesacordo"},  // teCancPrestDesacordo
    {"110190", "InsucessoEntregaCTe"},  // teInsucessoEntregaCTe
    {"110191", "CancInsucessoEntregaCTe"},  // teCancInsucessoEntregaCTe
    {"110192", "InsucessoEntregaNFe"},  // teInsucessoEntregaNFe
    {"110193", "CancInsucessoEntregaNFe"},  // teCancInsucessoEntregaNFe
    {"110750", "ConcFinanceira"},  // teConcFinanceira
    {"110751", "CancConcFinanceira"},  // teCancConcFinanceira
    {"510630", "RegistroPassagemMDFe"},  // teRegistroPassagemMDFe
    {"110001", "CancGenerico"},  // teCancGenerico
    {"112110", "PagIntegLibCredPresAdq"},  // tePagIntegLibCredPresAdq
    {"112120", "ImporALCZFM"},  // teImporALCZFM
    {"112130", "PerecPerdaRouboFurtoTranspContratFornec"},  // tePerecPerdaRouboFurtoTranspContratFornec
    {"112140", "FornecNaoRealizPagAntec"},  // teFornecNaoRealizPagAntec
    {"211110", "SolicApropCredPres"},  // teSolicApropCredPres
    {"211120", "DestItemConsPessoal"},  // teDestItemConsPessoal
    {"211124", "PerecPerdaRouboFurtoTranspContratAqu"},  // tePerecPerdaRouboFurtoTranspContratAqu
    {"211128", "AceiteDebitoApuracaoNotaCredito"},  // teAceiteDebitoApuracaoNotaCredito
    {"211130", "ImobilizacaoItem"},  // teImobilizacaoItem
    {"211140", "SolicApropCredCombustivel"},  // teSolicApropCredCombustivel
    {"211150", "SolicApropCredBensServicos"},  // teSolicApropCredBensServicos
    {"212110", "ManifPedTransfCredIBSSucessao"},  // teManifPedTransfCredIBSSucessao
    {"212120", "ManifPedTransfCredCBSSucessao"},  // teManifPedTransfCredCBSSucessao
    {"112150", "AtualizacaoDataPrevisaoEntrega"},  // teAtualizacaoDataPrevisaoEntrega
    {"110300", "VinculoPagamento"},  // teVinculoPgto
    {"110301", "CancVinculoPgto"},  // teCancVinculoPgto
};
// Catches a row left out or added, which would shift the code and name of every later event; it
// cannot catch two rows that changed places.
static_assert(std::size(kEventos) == static_cast<std::size_t>(teCancVinculoPgto) + 1);

// Entries carry the "sch" prefix, which TextoParaSchemaDFe adds to the name it is given before
// searching here.
constexpr std::string_view kSchemas[] = {
    "schresNFe",    "schresEvento",     "schprocNFe",        "schprocEventoNFe", "schresCTe",  "schprocCTe",
    "schprocCTeOS", "schprocEventoCTe", "schresMDFe",        "schprocMDFe",      "schprocEventoMDFe",
    "schresBPe",    "schprocBPe",       "schprocEventoBPe",  "schprocGTVe",      "schprocCTeSimp"};
static_assert(std::size(kSchemas) == static_cast<std::size_t>(schprocCTeSimp) + 1);

}  // namespace

// Writing and then reading does not always return the same member: cstPart10 writes "10", and "10"
// reads back as position 2 instead of 17. Code that must keep the distinction has to carry the
// member itself or the reading key.
std::string CSTIcmsParaTexto(TCSTIcms v) { return CodigoDe(kCSTIcmsEscrito, v); }
TCSTIcms TextoParaCSTIcms(std::string_view s) { return MembroDe<TCSTIcms>(kCSTIcmsLido, s, "TCSTIcms"); }

TSituacaoDFe TextoParaSituacaoDFe(std::string_view s) {
  return MembroDe<TSituacaoDFe>(kSituacaoDFe, s, "TSituacaoDFe");
}

// The bound is checked here because CodigoDe takes a table of plain texts, not of rows. The result
// can be the same for two events, so it must not serve as a unique key.
std::string TipoEventoParaCodigo(TZORoTipoEvento v) {
  const auto i = static_cast<std::size_t>(v);
  return i < std::size(kEventos) ? std::string(kEventos[i].codigo) : std::string();
}

// Tells apart events that share a code: for "110112", teEncerramento gives "Encerramento" and
// teCancSubst gives "CancelamentoPorSubstituicao".
std::string TipoEventoParaNome(TZORoTipoEvento v) {
  const auto i = static_cast<std::size_t>(v);
  return i < std::size(kEventos) ? std::string(kEventos[i].nome) : std::string();
}

// Several situations share one group, so this differs from CSOSNIcmsParaTexto: csosn300 gives
// "102" here but "300" there. Use this result for the group's name and the other for the code
// itself.
std::string CSOSNIcmsParaTextoGrupo(TCSOSNIcms v) {
  switch (v) {
    case csosn101: return "101";
    case csosn102:
    case csosn103:
    case csosn300:
    case csosn400: return "102";
    case csosn201: return "201";
    case csosn202:
    case csosn203: return "202";
    case csosn500: return "500";
    case csosn900: return "900";
    // The empty member has no group and leaves the switch for the empty return, as does a value
    // outside the enumeration. With no default label, compilers that check switches can warn when
    // a new member is not handled.
    case csosnVazio: break;
  }
  return "";
}

std::string CSTIBSCBSParaTexto(const TCodigo<TCSTIBSCBS>& v) {
  // The lambda's parameter is the plain enumeration, so the call inside picks the table converter
  // by exact match and does not come back to this overload.
  return CodigoParaTexto(v, [](TCSTIBSCBS m) { return CSTIBSCBSParaTexto(m); });
}

// Three outcomes: "200" is in the table and gives its member; "999" is not, but has three digits,
// so it gives cstDesconhecido with "999" kept for writing back; "99" or "20A" raises. Empty text
// matches the table's first entry, so it gives member 0 and never reaches the fallback.
TCodigo<TCSTIBSCBS> TextoParaCodigoCSTIBSCBS(std::string_view s) {
  try {
    return TextoParaCSTIBSCBS(s);
  } catch (const EZORoException&) {
    // The schema takes any three digits; the table holds the codes in force
    // when the program was built.
    if (s.size() == 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return TCodigo<TCSTIBSCBS>::Desconhecido(cstDesconhecido, s);
    // A bare throw passes on the original exception, with the message MembroDe composed.
    throw;
  }
}

// For "procCTe_v4.00.xsd" the underscore is at 7, so the name is cut to "procCTe", becomes
// "schprocCTe" and is found at position 5. Without an underscore, find gives npos and the whole
// text is kept, so an extension would stay in the name and match nothing.
TSchemaDFe TextoParaSchemaDFe(std::string_view s) {
  std::string nome(s.substr(0, s.find('_')));
  // rfind from position 0 can match only at the start, so a name that already has the prefix does
  // not get it twice. Empty text becomes "sch", which is no entry, and raises.
  if (nome.rfind("sch", 0) != 0) nome = "sch" + nome;
  for (std::size_t i = 0; i < std::size(kSchemas); ++i)
    if (TextoIgualSemCaixa(kSchemas[i], nome)) return static_cast<TSchemaDFe>(i);
  // The message shows the cut and prefixed name, not the text received: "abc_v1.xsd" is reported
  // as "schabc".
  throw EZORoException("\"" + nome + "\" não é um valor TSchemaDFe válido.");
}

}  // namespace dfe
