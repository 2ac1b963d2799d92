/*
 * Checks the strict converters between enum members and their codes, which throw EZORoException on
 * an unknown text instead of setting a flag. Enums whose codes are unique go through one
 * table-driven round trip, from member to text and back. Those with shared codes, different read
 * and write tables, or codes kept though unknown have tests of their own. Both directions rely on
 * tables that must stay in step with the enums.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dfe/codes/Conversao.h"
#include "dfe/base/EZORoException.h"

using namespace dfe;

namespace {

// Every member's code must read back as that member: catches a table row out of
// order or a duplicated code.
struct IdaVolta {
  const char* tipo;
  // Taken from the last member's value plus one, so it is right only for enums that run from 0
  // without gaps.
  int membros;
  // Working with int hides the enum type, which lets converters of different enums sit in one
  // array.
  std::function<std::string(int)> paraTexto;
  std::function<int(const std::string&)> textoPara;
};

// Builds one row from an enum's last member and its two converters. When a member is added at the
// end of an enum, the row's ultimo must move to it, or the new member goes untested.
template <typename E>
IdaVolta Par(const char* tipo, E ultimo, std::string (*p)(E), E (*t)(std::string_view)) {
  return {tipo, static_cast<int>(ultimo) + 1, [p](int i) { return p(static_cast<E>(i)); },
          [t](const std::string& s) { return static_cast<int>(t(s)); }};
}

// Returns the message of the exception f throws, or a marker text that matches no expected message
// when it throws nothing. Other exception types pass through and fail the test.
std::string MensagemDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZORoException& e) {
    return e.what();
  }
  return "<no exception>";
}

}  // namespace

TEST(Conversao, EveryMemberRoundTrips) {
  // TCSTIcms and TZORoTipoEvento are left out because some of their members share a code and
  // cannot read back as themselves: cst90 and cstICMSOutraUF both write "90", teEncerramento and
  // teCancSubst both "110112".
  const IdaVolta casos[] = {
      Par("TZORoTipoImpressao", tiSimplificadoTipo2, TipoImpressaoParaTexto, TextoParaTipoImpressao),
      Par("TZORoTipoAmbiente", taHomologacao, TipoAmbienteParaTexto, TextoParaTipoAmbiente),
      Par("TZORoTipoEmissao", teOffLine, TipoEmissaoParaTexto, TextoParaTipoEmissao),
      Par("TZORoProcessoEmissao", peProvedorAssinaturaAutorizacao, ProcessoEmissaoParaTexto,
          TextoParaProcessoEmissao),
      Par("TModal", mdMultimodal, ModalParaTexto, TextoParaModal),
      Par("TIndicador", tiNao, IndicadorParaTexto, TextoParaIndicador),
      Par("TIndicadorEx", tieNao, IndicadorExParaTexto, TextoParaIndicadorEx),
      Par("TTipoRodado", trOutros, TipoRodadoParaTexto, TextoParaTipoRodado),
      Par("TTipoCarroceria", tcSider, TipoCarroceriaParaTexto, TextoParaTipoCarroceria),
      Par("TUnidTransp", utOutros, UnidTranspParaTexto, TextoParaUnidTransp),
      Par("TUnidCarga", ucOutros, UnidCargaParaTexto, TextoParaUnidCarga),
      Par("TtpProp", tpOutros, TipoProprietarioParaTexto, TextoParaTipoProprietario),
      Par("TUnidMed", uMMBTU, UnidMedParaTexto, TextoParaUnidMed),
      Par("TTipoNavegacao", tnCabotagem, TipoNavegacaoParaTexto, TextoParaTipoNavegacao),
      Par("TindIEDest", inNaoContribuinte, IndIEDestParaTexto, TextoParaIndIEDest),
      Par("TtpEnteGov", tcgComiteGestorIBS, TipoEnteGovParaTexto, TextoParaTipoEnteGov),
      Par("TtpOperGov", togRecebimentoPagFornecPosterior, TipoOperGovParaTexto, TextoParaTipoOperGov),
      Par("TCSTIBSCBS", cst830, CSTIBSCBSParaTexto, TextoParaCSTIBSCBS),
      Par("TtpALCZFMCBS", tpALCZFMCBSOpInd, TipoALCZFMCBSParaTexto, TextoParaTipoALCZFMCBS),
      Par("TTipoNFe", tnSaida, TipoNFeParaTexto, TextoParaTipoNFe),
      Par("TOrigemMercadoria", oeVazio, OrigemMercadoriaParaTexto, TextoParaOrigemMercadoria),
      Par("TCSOSNIcms", csosn900, CSOSNIcmsParaTexto, TextoParaCSOSNIcms),
      Par("TCSTPIS", pis99, CSTPisParaTexto, TextoParaCSTPis),
      Par("TCSTCofins", cof99, CSTCofinsParaTexto, TextoParaCSTCofins),
      Par("TtpIntegra", tiPagNaoIntegrado, TipoIntegraParaTexto, TextoParaTipoIntegra),
      Par("TRegTribISSQN", RTISSNenhum, RegTribISSQNParaTexto, TextoParaRegTribISSQN),
      Par("TindIncentivo", iiNao, IndIncentivoParaTexto, TextoParaIndIncentivo),
      Par("TtpNFDebito", tdDesenquadramentodoSN, TipoNFDebitoParaTexto, TextoParaTipoNFDebito),
      Par("TcCredPres", cp13, CredPresParaTexto, TextoParaCredPres),
      Par("TIndAceitacao", iaAceite, IndAceitacaoParaTexto, TextoParaIndAceitacao),
      Par("TTpCredPresIBSZFM", tcpBensInformaticaOutros, TipoCredPresIBSZFMParaTexto, TextoParaTipoCredPresIBSZFM),
  };
  for (const auto& c : casos) {
    // Walks every position from 0 to the last member; a swapped or repeated row reads back as a
    // different number and shows the type and the position.
    for (int i = 0; i < c.membros; ++i)
      EXPECT_EQ(c.textoPara(c.paraTexto(i)), i) << c.tipo << " member " << i;
    // The message names the type and repeats the text given.
    EXPECT_EQ(MensagemDe([&] { c.textoPara("?x"); }), std::string("Valor string inválido para ") + c.tipo + ": ?x")
        << c.tipo;
  }
}

TEST(Conversao, CodesAndErrorsOfTheCteRoad) {
  EXPECT_EQ(TextoParaTipoAmbiente("2"), taHomologacao);
  // An empty text is refused like any other unknown code, and the message then ends right after
  // the colon and space.
  EXPECT_EQ(MensagemDe([] { TextoParaTipoAmbiente(""); }), "Valor string inválido para TZORoTipoAmbiente: ");
  EXPECT_EQ(TextoParaModal("06"), mdMultimodal);
  EXPECT_THROW(TextoParaModal("1"), EZORoException);
  // TIndicadorEx has a member for the empty text; plain TIndicador has none and throws on it
  // further down.
  EXPECT_EQ(TextoParaIndicadorEx(""), tieNenhum);
  EXPECT_EQ(IndicadorParaTexto(tiNao), "0");
  EXPECT_EQ(TextoParaCSTIBSCBS("010"), cst010);
  EXPECT_EQ(TextoParaCSTIBSCBS(""), cstNenhum);
  // Leading zeros are part of the code: "010" is cst010, but "10" is refused and not padded.
  EXPECT_THROW(TextoParaCSTIBSCBS("10"), EZORoException);
  EXPECT_EQ(TextoParaIndIEDest("9"), inNaoContribuinte);
  EXPECT_THROW(TextoParaIndIEDest("3"), EZORoException);
  EXPECT_EQ(MensagemDe([] { TextoParaCSTPis("100"); }), "Valor string inválido para TCSTPIS: 100");
  // Exact comparison: no trimming, letter case counts.
  EXPECT_THROW(TextoParaTipoAmbiente(" 1"), EZORoException);
  EXPECT_THROW(TextoParaTipoEmissao("1 "), EZORoException);
  // Only the members with an empty code accept the empty text.
  EXPECT_THROW(TextoParaIndicador(""), EZORoException);
  EXPECT_EQ(TextoParaOrigemMercadoria(""), oeVazio);
  // Here "none" has the code "0", so a member that means nothing was chosen does not always go
  // with an empty text.
  EXPECT_EQ(TextoParaRegTribISSQN("0"), RTISSNenhum);
  EXPECT_EQ(TextoParaSituacaoDFe("3"), snCancelado);
  EXPECT_EQ(MensagemDe([] { TextoParaSituacaoDFe("5"); }), "Valor string inválido para TSituacaoDFe: 5");
}

// The IBS/CBS situation as read from a document: the schema takes any three
// digits, the table the codes in force when the program was built.
TEST(Conversao, IbsCbsSituationOutsideTheTableIsKeptWhenTheSchemaTakesIt) {
  // mantido marks a code that is outside the table but kept with its text; recusado marks one that
  // must throw. No row sets both, and membro is not looked at when recusado is set.
  struct Caso {
    const char* texto;
    TCSTIBSCBS membro;
    bool mantido;
    bool recusado;
  } casos[] = {
      {"010", cst010, false, false}, {"", cstNenhum, false, false}, {"100", cstDesconhecido, true, false},
      {"999", cstDesconhecido, true, false}, {"10", cstNenhum, false, true},   {"1000", cstNenhum, false, true},
      {"x00", cstNenhum, false, true},       {" 100", cstNenhum, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    if (c.recusado) {
      // Anything but three digits, the empty text aside, is refused with the same message as the
      // plain converter: "10" is too short, "1000" too long, and " 100" is not trimmed.
      EXPECT_EQ(MensagemDe([&] { (void)TextoParaCodigoCSTIBSCBS(c.texto); }),
                std::string("Valor string inválido para TCSTIBSCBS: ") + c.texto);
      continue;
    }
    // The result carries the text along with the member. "999" becomes cstDesconhecido,
    // Desconhecido() is true, and writing it gives "999" again, so a document read and saved keeps
    // its code. A known code such as "010" gives its own member and is not flagged.
    const TCodigo<TCSTIBSCBS> v = TextoParaCodigoCSTIBSCBS(c.texto);
    EXPECT_EQ(v, c.membro);
    EXPECT_EQ(v.Desconhecido(), c.mantido);
    EXPECT_EQ(CSTIBSCBSParaTexto(v), c.texto);
  }
}

// Writing gives the bare two-digit code, while reading needs a suffix to tell members with the
// same digits apart. cstPart10 is written "10" but read from "10part", and cstICMSOutraUF is
// written "90" but read from "91".
TEST(Conversao, IcmsSituationWritesAndReadsDifferentTables) {
  struct Caso {
    TCSTIcms membro;
    const char* escrito;
    const char* lido;
  } casos[] = {
      {cstVazio, "", ""},          {cst00, "00", "00"},          {cst90, "90", "90"},
      {cstICMSOutraUF, "90", "91"}, {cstICMSSN, "SN", "SN"},      {cstPart10, "10", "10part"},
      {cstPart90, "90", "90part"},  {cstRep41, "41", "41rep"},    {cstRep60, "60", "60rep"},
      {cst02, "02", "02"},          {cst74, "74", "74"},          {cstPart20, "20", "20part"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(CSTIcmsParaTexto(c.membro), c.escrito) << c.lido;
    EXPECT_EQ(TextoParaCSTIcms(c.lido), c.membro) << c.lido;
  }
  // The bare code belongs to the plain member, so a cstPart10 that is written and read back
  // becomes cst10.
  EXPECT_EQ(TextoParaCSTIcms("10"), cst10);
  EXPECT_EQ(MensagemDe([] { TextoParaCSTIcms("sn"); }), "Valor string inválido para TCSTIcms: sn");
  // Every text the writer produces must be accepted by the reader, though the member may differ.
  // That is why this loop checks only that nothing is thrown.
  for (int i = 0; i <= cstPart20; ++i)
    EXPECT_NO_THROW(TextoParaCSTIcms(CSTIcmsParaTexto(static_cast<TCSTIcms>(i))));
}

TEST(Conversao, EventCodesAndNames) {
  struct Caso {
    TZORoTipoEvento membro;
    const char* codigo;
    const char* nome;
  } casos[] = {
      {teNaoMapeado, "-99999", "NaoMapeado"},
      {teCCe, "110110", "CCe"},
      {teCancelamento, "110111", "Cancelamento"},
      {teEncerramento, "110112", "Encerramento"},
      {teCTeAutorizado, "000000", "CTeAutorizado"},
      {teautorizadoRedespIntermed, "440140", "AutorizadoRedespIntermed"},
      {teautorizadoServMultimodal, "440160", "AutorizadoServMultimodal"},
      {teCancSubst, "110112", "CancelamentoPorSubstituicao"},
      {teComprEntrega, "110180", "ComprEntrega"},
      {teAutorizadoSubstituicao, "240140", "AutorizadoSubstituicao"},
      {tePrestDesacordo, "610110", "PrestDesacordo"},
      {teInsucessoEntregaCTe, "110190", "InsucessoEntregaCTe"},
      {teAtualizacaoDataPrevisaoEntrega, "112150", "AtualizacaoDataPrevisaoEntrega"},
      {teVinculoPgto, "110300", "VinculoPagamento"},
      {teCancVinculoPgto, "110301", "CancVinculoPgto"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TipoEventoParaCodigo(c.membro), c.codigo) << c.nome;
    EXPECT_EQ(TipoEventoParaNome(c.membro), c.nome) << c.codigo;
  }
  // Covers the events not listed above: each must have some code and some name, so a member added
  // without its table row is caught if it falls within this range. The upper bound has to follow
  // the enum's last member.
  for (int i = 0; i <= teCancVinculoPgto; ++i) {
    EXPECT_FALSE(TipoEventoParaCodigo(static_cast<TZORoTipoEvento>(i)).empty()) << i;
    EXPECT_FALSE(TipoEventoParaNome(static_cast<TZORoTipoEvento>(i)).empty()) << i;
  }
}

// Several codes share one group, so the suffix is not always the member's own code: 103, 300 and
// 400 go with 102, and 203 goes with 202. An empty code has an empty suffix.
TEST(Conversao, CsosnGroupSuffix) {
  struct Caso {
    TCSOSNIcms membro;
    const char* grupo;
  } casos[] = {{csosnVazio, ""},     {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"},
               {csosn300, "102"},    {csosn400, "102"}, {csosn201, "201"}, {csosn202, "202"},
               {csosn203, "202"},    {csosn500, "500"}, {csosn900, "900"}};
  for (const auto& c : casos) EXPECT_EQ(CSOSNIcmsParaTextoGrupo(c.membro), c.grupo) << int(c.membro);
}

TEST(Conversao, SchemaNames) {
  // The name is cut at the underscore and gets "sch" in front if it lacks it: "procCTe_v4.00.xsd"
  // becomes "procCTe" and then "schprocCTe", which is looked up among the members.
  EXPECT_EQ(TextoParaSchemaDFe("procCTe_v4.00.xsd"), schprocCTe);
  EXPECT_EQ(TextoParaSchemaDFe("resNFe"), schresNFe);
  EXPECT_EQ(TextoParaSchemaDFe("schprocEventoCTe"), schprocEventoCTe);
  // The lookup after the prefix is added ignores case, so "schPROCCTEOS" finds schprocCTeOS.
  EXPECT_EQ(TextoParaSchemaDFe("PROCCTEOS_v4.00.xsd"), schprocCTeOS);
  // The message shows the name after cutting and prefixing, not the text that was passed in.
  EXPECT_EQ(MensagemDe([] { TextoParaSchemaDFe("xyz_v1"); }), "\"schxyz\" não é um valor TSchemaDFe válido.");
  // The "sch" prefix test is exact: an upper-case prefix gets another one in front.
  EXPECT_THROW(TextoParaSchemaDFe("SCHresNFe"), EZORoException);
}
