// The display texts of the stored CT-e and their document enumerations: every
// text of each table, the default for anything else, and the traps of an exact
// comparison (case, accents, blanks).
#include <gtest/gtest.h>

#include "cte/management/core/FuncoesDFE.h"

using namespace cte;
using namespace cte::gestao;

namespace {

// One row of a conversion table. Being a plain aggregate, it is filled straight from a braced pair
// such as {"SCAN", dfe::teSCAN}, and a pair whose value belongs to another enumeration does not
// compile.
template <class E>
struct Caso {
  // Points at a string literal, which lives for the whole run, so a row owns nothing and needs no
  // copy.
  const char* texto;
  E esperado;
};

// Runs one converter over a whole table. E has to be written at the call because the compiler
// cannot deduce it from nested braces; F is deduced from the function passed in.
template <class E, class F>
void Conferir(F converter, std::initializer_list<Caso<E>> casos) {
  // EXPECT rather than ASSERT, so one wrong row does not hide the ones after it. Every table fails
  // on this same line, so the text is printed to tell which row it was, in quotes so that an empty
  // text or a leading blank can be seen.
  for (const auto& c : casos) EXPECT_EQ(converter(c.texto), c.esperado) << "\"" << c.texto << "\"";
}

}  // namespace

// Several texts may share one value: "FSDA" and "Contingência FSDA" both give teFSDA, while
// "Contingência" alone is teContingencia, so matching by prefix would be wrong. The last four rows
// fall to the default.
TEST(FuncoesDFE, TipoEmissao) {
  Conferir<dfe::TZORoTipoEmissao>(DescricaoParaTipoEmissao,
                                  {{"Normal", dfe::teNormal},
                                   {"Contingência", dfe::teContingencia},
                                   {"SCAN", dfe::teSCAN},
                                   {"DPEC", dfe::teDPEC},
                                   {"FSDA", dfe::teFSDA},
                                   {"Contingência FSDA", dfe::teFSDA},
                                   {"SVCAN", dfe::teSVCAN},
                                   {"SVCRS", dfe::teSVCRS},
                                   {"Autorização pela SVC-RS", dfe::teSVCRS},
                                   {"SVCSP", dfe::teSVCSP},
                                   {"Autorização pela SVC-SP", dfe::teSVCSP},
                                   {"OffLine", dfe::teOffLine},
                                   {"", dfe::teNormal},
                                   {"scan", dfe::teNormal},
                                   {"Contingencia", dfe::teNormal},
                                   {" SVCSP", dfe::teNormal}});
}

// The default here is a value that no listed text has, so a text that missed can be told apart
// from "Retrato".
TEST(FuncoesDFE, TipoImpressao) {
  Conferir<dfe::TZORoTipoImpressao>(DescricaoParaTipoImpressao, {{"Retrato", dfe::tiRetrato},
                                                                 {"Paisagem", dfe::tiPaisagem},
                                                                 {"", dfe::tiSemGeracao},
                                                                 {"retrato", dfe::tiSemGeracao}});
}

// "Redespacho" also begins "Redespacho Intermediário", so the whole text has to be compared. The
// unaccented "Subcontratacao" ends as tsNormal, the same value as an empty text.
TEST(FuncoesDFE, TipoServico) {
  Conferir<TzcteTipoServico>(DescricaoParaTipoServico, {{"Normal", tsNormal},
                                                        {"Subcontratação", tsSubcontratacao},
                                                        {"Redespacho", tsRedespacho},
                                                        {"Redespacho Intermediário", tsIntermediario},
                                                        {"Serviço Vinculado a Multimodal", tsMultimodal},
                                                        {"Transporte de Pessoas", tsTranspPessoas},
                                                        {"Transporte de Valores", tsTranspValores},
                                                        {"Excesso de Bagagem", tsExcessoBagagem},
                                                        {"Subcontratacao", tsNormal},
                                                        {"", tsNormal}});
}

// "Outros" is an entry of its own and not the catch-all: "OUTROS" misses it and gives tmRemetente.
TEST(FuncoesDFE, Tomador) {
  Conferir<TzcteTomador>(DescricaoParaTomador, {{"Remetente", tmRemetente},
                                                {"Expeditor", tmExpedidor},
                                                {"Recebedor", tmRecebedor},
                                                {"Destinatário", tmDestinatario},
                                                {"Outros", tmOutros},
                                                {"Destinatario", tmRemetente},
                                                {"OUTROS", tmRemetente}});
}

// The capital counts as much as the accent: "aéreo" differs from "Aéreo" in one letter and comes
// out as mdRodoviario.
TEST(FuncoesDFE, ModalEmMinusculasNaoEhAereo) {
  Conferir<dfe::TModal>(DescricaoParaModal, {{"Rodoviário", dfe::mdRodoviario},
                                             {"Aéreo", dfe::mdAereo},
                                             {"Aquaviário", dfe::mdAquaviario},
                                             {"Ferroviário", dfe::mdFerroviario},
                                             {"Dutoviário", dfe::mdDutoviario},
                                             {"Multimodal", dfe::mdMultimodal},
                                             {"aéreo", dfe::mdRodoviario},
                                             {"", dfe::mdRodoviario}});
}

// An empty text gives the same value as "TAC Agregado", so the result alone does not show whether
// anything was stored.
TEST(FuncoesDFE, TipoProprietario) {
  Conferir<dfe::TtpProp>(DescricaoParaTipoProprietario, {{"TAC Agregado", dfe::tpTACAgregado},
                                                         {"TAC Independente", dfe::tpTACIndependente},
                                                         {"Outros", dfe::tpOutros},
                                                         {"", dfe::tpTACAgregado}});
}

TEST(FuncoesDFE, UnidadeMedidaIdaEVolta) {
  Conferir<dfe::TUnidMed>(DescricaoParaUnidadeMedida, {{"M3", dfe::uM3},
                                                       {"KG", dfe::uKG},
                                                       {"TON", dfe::uTON},
                                                       {"UNIDADE", dfe::uUNIDADE},
                                                       {"LITROS", dfe::uLITROS},
                                                       {"MMBTU", dfe::uMMBTU},
                                                       {"kg", dfe::uM3},
                                                       {"", dfe::uM3}});
  // There and back for each text. One the first converter did not know would become uM3 and return
  // as "M3", and a value the second did not know would return as "x"; both differ from t, except
  // that "M3" itself cannot show the first case.
  for (const char* t : {"M3", "KG", "TON", "UNIDADE", "LITROS", "MMBTU"})
    EXPECT_EQ(UnidadeMedidaParaDescricao(DescricaoParaUnidadeMedida(t), "x"), t);
  // "PALETES" is none of the six texts, so it can only have come from the second argument.
  EXPECT_EQ(UnidadeMedidaParaDescricao(static_cast<dfe::TUnidMed>(9), "PALETES"), "PALETES")
      << "a value outside the six leaves the caller's text";
}

// The second argument alone decides: "ISENTO", nothing or only blanks give inNaoContribuinte, and
// a registration number gives inContribuinte.
TEST(FuncoesDFE, IndicadorIETomador) {
  EXPECT_EQ(IndicadorIETomador("33.000.167/0001-01", "ISENTO"), dfe::inNaoContribuinte);
  EXPECT_EQ(IndicadorIETomador("33.000.167/0001-01", ""), dfe::inNaoContribuinte);
  // Blanks count as empty here, unlike in the text tables, where one leading blank is enough to
  // miss the entry.
  EXPECT_EQ(IndicadorIETomador("33.000.167/0001-01", "   "), dfe::inNaoContribuinte);
  EXPECT_EQ(IndicadorIETomador("33.000.167/0001-01", "110.042.490"), dfe::inContribuinte);
  // The number has no dots this time, so the mask does not matter either.
  EXPECT_EQ(IndicadorIETomador("", "110042490"), dfe::inContribuinte) << "the CNPJ/CPF does not count";
  EXPECT_EQ(IndicadorIETomador("111.444.777-35", "ISENTO"), dfe::inNaoContribuinte) << "never inIsento";
}

// Without its accents "Substituicao" is taken for an ordinary CT-e, so the stored text and the
// converter's must change together.
TEST(FuncoesDFE, TipoCTe) {
  Conferir<TzcteTipoCTe>(DescricaoParaTipoCTe, {{"Normal", tcNormal},
                                                {"Complemento de Valores", tcComplemento},
                                                {"Anulação", tcAnulacao},
                                                {"Substituição", tcSubstituto},
                                                {"Substituicao", tcNormal},
                                                {"", tcNormal}});
}

// Whatever is not exactly "Homologação" gives taProducao, so respelling that text on one side only
// would turn a test document into a production one.
TEST(FuncoesDFE, AmbienteSemAcentoEhProducao) {
  Conferir<dfe::TZORoTipoAmbiente>(DescricaoParaAmbiente, {{"Homologação", dfe::taHomologacao},
                                                           {"Produção", dfe::taProducao},
                                                           {"Homologacao", dfe::taProducao},
                                                           {"", dfe::taProducao}});
}

// The hyphen is part of the text: "NFCe" misses "NFC-e" and falls to tdDeclaracao, not to
// tdOutros.
TEST(FuncoesDFE, TipoDocumentoOutros) {
  Conferir<TzcteTipoDocumento>(DescricaoParaTipoDocumentoOutros, {{"Declaração", tdDeclaracao},
                                                                  {"Dutoviário", tdDutoviario},
                                                                  {"CF-e SAT", tdCFeSAT},
                                                                  {"NFC-e", tdNFCe},
                                                                  {"Outros", tdOutros},
                                                                  {"NFCe", tdDeclaracao}});
}

TEST(FuncoesDFE, FormaPagamentoEModeloNF) {
  Conferir<TzcteFormaPagamento>(DescricaoParaFormaPagamento,
                                {{"Pago", fpPago}, {"A Pagar", fpAPagar}, {"Outros", fpOutros}, {"", fpPago}});
  // The default is moNF011AAvulsa, the second row, so the order of a table says nothing about
  // which value is the default.
  Conferir<TzcteModeloNF>(DescricaoParaModeloNF, {{"NF de Produtor", moNFProdutor},
                                                  {"NF Modelo 01/1A e Avulsa", moNF011AAvulsa},
                                                  {"", moNF011AAvulsa}});
}

// Dots, slash and hyphen are dropped and the rest keeps its order: the 18 characters of a masked
// CNPJ become 14, the 14 of a masked CPF become 11.
TEST(FuncoesDFE, RemoverMascaraDocumento) {
  EXPECT_EQ(RemoverMascaraDocumento("33.000.167/0001-01"), "33000167000101");
  EXPECT_EQ(RemoverMascaraDocumento("111.444.777-35"), "11144477735");
  EXPECT_EQ(RemoverMascaraDocumento("12.ABC.345/01DE-35"), "12ABC34501DE35") << "letters of the new CNPJ stay";
  // Blanks survive, so a caller that needs a bare number has to trim it separately.
  EXPECT_EQ(RemoverMascaraDocumento(" 1 2 "), " 1 2 ") << "only the three separators go";
}
