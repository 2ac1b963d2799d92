/*
 * Translates the CT-e service, schema, version, model and event keys between enum members and text
 * through constant tables and a few switches. Some tables are searched by row, in either
 * direction, while others are indexed by the member's ordinal and so depend on the declaration
 * order in EnumeracoesCTe.h. The converters share only these read-only tables and report failure
 * through ok or a fallback value. Before main's work begins, the last lines of the file hand the
 * event converter to the shared registry.
 */
#include "cte/model/ConversaoCTeServicos.h"

#include <algorithm>
#include <iterator>

#include "cte/model/TabelaCodigos.h"
#include "dfe/codes/RegistroConversoresEvento.h"

namespace cte {

using detail::LinhaCodigo;
using detail::TextoParaValor;
using detail::TextoPorOrdinal;
using detail::ValorParaTexto;

namespace {

// Service key of every web-service kind; the two address-only kinds have none.
constexpr LinhaCodigo<TLayOutCTe> kServicos[] = {
    {"CTeRecepcao", LayCTeRecepcao},          {"CTeRetRecepcao", LayCTeRetRecepcao},
    {"CTeCancelamento", LayCTeCancelamento},  {"CTeInutilizacao", LayCTeInutilizacao},
    {"CTeConsultaProtocolo", LayCTeConsulta}, {"CTeStatusServico", LayCTeStatusServico},
    {"CTeConsultaCadastro", LayCTeCadastro},  {"RecepcaoEvento", LayCTeEvento},
    {"RecepcaoEventoAN", LayCTeEventoAN},     {"CTeDistribuicaoDFe", LayCTeDistDFeInt},
    {"CTeRecepcaoOS", LayCTeRecepcaoOS},      {"CTeRecepcaoSinc", LayCTeRecepcaoSinc},
    {"CTeRecepcaoGTVe", LayCTeRecepcaoGTVe},  {"CTeRecepcaoSimp", LayCTeRecepcaoSimp},
};
// Schema of each kind's request, by ordinal.
constexpr TSchemaCTe kSchemaDoLayOut[] = {
    schCTe,              // LayCTeRecepcao
    schconsReciCTe,      // LayCTeRetRecepcao
    schcancCTe,          // LayCTeCancelamento
    schInutCTe,          // LayCTeInutilizacao
    schconsSitCTe,       // LayCTeConsulta
    schconsStatServCTe,  // LayCTeStatusServico
    schconsCad,          // LayCTeCadastro
    schEventoCTe,        // LayCTeEvento
    schEventoCTe,        // LayCTeEventoAN
    schdistDFeInt,       // LayCTeDistDFeInt
    schCTeOS,            // LayCTeRecepcaoOS
    schCTe,              // LayCTeRecepcaoSinc
    schGTVe,             // LayCTeRecepcaoGTVe
    schErro,             // LayCTeURLQRCode
    schErro,             // LayURLConsultaCTe
    schCTeSimp,          // LayCTeRecepcaoSimp
};
// The size check catches a missing or extra row, but not two rows in the wrong order. Insert a new
// kind at the same position here as in TLayOutCTe; if it becomes the last member, this line must
// name it.
static_assert(std::size(kSchemaDoLayOut) == LayCTeRecepcaoSimp + 1);
// Member names without their "sch": the stems of the schema file names.
constexpr std::string_view kSchemas[] = {
    "Erro",
    "CTe",
    "CTeOS",
    "GTVe",
    "cancCTe",
    "InutCTe",
    "EventoCTe",
    "CTeSimp",
    "consReciCTe",
    "consSitCTe",
    "consStatServCTe",
    "consCad",
    "cteModalAereo",
    "cteModalAquaviario",
    "cteModalDutoviario",
    "cteModalFerroviario",
    "cteModalRodoviario",
    "cteMultiModal",
    "evEPECCTe",
    "evCancCTe",
    "evRegMultimodal",
    "evCCeCTe",
    "distDFeInt",
    "cteModalRodoviarioOS",
    "evPrestDesacordo",
    "evGTV",
    "evCECTe",
    "evCancCECTe",
    "evCancPrestDesacordo",
    "evIECTe",
    "evCancIECTe",
    "evVincPgto",
    "evCancVincPgto",
};
// The texts are matched to members by position alone: schCTeOS has ordinal 2 and so takes the
// third entry. A member inserted in the middle of TSchemaCTe needs its text at the same place, or
// later schemas get a neighbour's name.
static_assert(std::size(kSchemas) == schevCancVincPgto + 1);
// One table serves reading and writing, so a version that is written reads back as the same
// member.
constexpr LinhaCodigo<TVersaoCTe> kVersoes[] = {
    {"2.00", ve200},
    {"3.00", ve300},
    {"4.00", ve400},
};
// Model codes as read: "57" is always the CT-e, never the CT-e Simplificado.
constexpr LinhaCodigo<TModeloCTe> kModelosLidos[] = {
    {"57", moCTe},
    {"64", moGTVe},
    {"67", moCTeOS},
};
// Indexed by ordinal and used for writing only. Since entries 0 and 3 are both "57", moCTeSimp
// written and read back becomes moCTe; a caller that needs the difference must take it from
// elsewhere.
constexpr std::string_view kModelos[] = {"57", "64", "67", "57"};
static_assert(std::size(kModelos) == moCTeSimp + 1);
// Used for reading only. The text "-99999" is a row of its own, so it counts as a known code,
// unlike other texts that end up as teNaoMapeado.
constexpr LinhaCodigo<dfe::TZORoTipoEvento> kEventos[] = {
    {"-99999", dfe::teNaoMapeado},           {"110110", dfe::teCCe},
    {"110111", dfe::teCancelamento},         {"110113", dfe::teEPEC},
    {"110160", dfe::teMultiModal},           {"110170", dfe::teGTV},
    {"110180", dfe::teComprEntrega},         {"110181", dfe::teCancComprEntrega},
    {"610110", dfe::tePrestDesacordo},       {"610111", dfe::teCancPrestDesacordo},
    {"110190", dfe::teInsucessoEntregaCTe},  {"110191", dfe::teCancInsucessoEntregaCTe},
    {"310610", dfe::teMDFeAutorizado2},      {"310611", dfe::teMDFeCancelado2},
    {"510630", dfe::teRegistroPassagemMDFe}, {"110300", dfe::teVinculoPgto},
    {"110301", dfe::teCancVinculoPgto},
};

}  // namespace

std::string LayOutCTeParaServico(TLayOutCTe v) {
  return ValorParaTexto(v, kServicos);
}
TLayOutCTe ServicoParaLayOutCTe(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kServicos);
}
// The bounds check covers values cast from outside the enumeration: LayCTeRecepcaoSimp, ordinal
// 15, reads the last row, while 16 or more gives schErro instead of reading past the array.
TSchemaCTe LayOutCTeParaSchemaCTe(TLayOutCTe v) {
  const auto ordinal = static_cast<size_t>(v);
  return ordinal < std::size(kSchemaDoLayOut) ? kSchemaDoLayOut[ordinal] : schErro;
}
std::string SchemaCTeParaTexto(TSchemaCTe v) {
  return TextoPorOrdinal(v, kSchemas);
}

TVersaoCTe TextoParaVersaoCTe(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kVersoes);
}
std::string VersaoCTeParaTexto(TVersaoCTe v) {
  return ValorParaTexto(v, kVersoes);
}
// Exact comparison is sound here because 2, 3 and 4 have exact double representations. A number
// such as 3.1 matches none and gives ve200 with ok false, so ok must be tested: ve200 alone is
// also the answer for 2.0.
TVersaoCTe NumeroParaVersaoCTe(bool& ok, double numero) {
  ok = true;
  if (numero == 2.0) return ve200;
  if (numero == 3.0) return ve300;
  if (numero == 4.0) return ve400;
  ok = false;
  return ve200;
}
double VersaoCTeParaNumero(TVersaoCTe v) {
  switch (v) {
    case ve200:
      return 2.0;
    case ve300:
      return 3.0;
    case ve400:
      return 4.0;
  }
  // Reached only by a value that is no member; NumeroParaVersaoCTe rejects the resulting 0.0.
  return 0.0;
}

std::string ModeloCTeParaTexto(TModeloCTe v) {
  return TextoPorOrdinal(v, kModelos);
}
TModeloCTe TextoParaModeloCTe(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kModelosLidos);
}
std::string ModeloCTeParaNome(TModeloCTe v) {
  switch (v) {
    case moGTVe:
      return "GTVe";
    case moCTeOS:
      return "CTeOS";
    case moCTeSimp:
      return "CTeSimp";
    // Covers moCTe and also values outside the enumeration, so the name is never empty. A new
    // model needs its own case or it will be named as a CT-e.
    default:
      return "CTe";
  }
}

std::string VersaoModalParaTexto(TVersaoCTe versao, dfe::TModal /*modal*/) {
  // Every modal schema follows the layout version of the document.
  switch (versao) {
    case ve300:
      return "3.00";
    case ve400:
      return "4.00";
    // Takes ve200 and values that are no member, so the attribute always gets a version. A new
    // layout version needs a case here as well as a row in kVersoes.
    default:
      return "2.00";
  }
}

dfe::TZORoTipoEvento TextoParaTipoEventoCTe(bool& ok, std::string_view s) {
  return TextoParaValor(ok, s, kEventos);
}

// There are three outcomes: "110111" gives teCancelamento with ok true; "999999" has no row but is
// six digits, so its text is kept beside teNaoMapeado; "11011" gives plain teNaoMapeado. The last
// two leave ok false.
dfe::TCodigo<dfe::TZORoTipoEvento> TextoParaCodigoTipoEventoCTe(bool& ok, std::string_view s) {
  const dfe::TZORoTipoEvento v = TextoParaValor(ok, s, kEventos);
  if (ok) return v;
  // Comparing with '0' and '9' keeps the test independent of the locale and accepts ASCII digits
  // only.
  if (s.size() == 6 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return dfe::TCodigo<dfe::TZORoTipoEvento>::Desconhecido(dfe::teNaoMapeado, s);
  return dfe::teNaoMapeado;
}

}  // namespace cte

namespace {
// The CT-e converter is known to the older event-code registry under "CTe" from
// the program's start; CT-e code itself calls TextoParaTipoEventoCTe directly.
const bool kConversorRegistrado = [] {
  // Runs while this unit's globals are initialised. The order between units is not fixed by the
  // language, so this call must not depend on another unit's globals being ready.
  dfe::legado::RegistrarConversorTpEvento(cte::TextoParaTipoEventoCTe, "CTe");
  return true;
}();
}  // namespace
