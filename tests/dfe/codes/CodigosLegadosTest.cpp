/*
 * Checks the older code converters, which report failure through an ok flag and return a fallback
 * value instead of throwing. The generic table search is tested first, then the converters for
 * modal, environment, emission, events, units and tax situations that give callers their codes and
 * captions. The last test covers two registries that map a document name to an event converter.
 * Those registries are shared by the whole program, so their checks depend on the order of
 * registration and on what else has registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/codes/ConversaoLegada.h"
#include "dfe/codes/RegistroConversoresEvento.h"
#include "dfe/codes/TabelaCodigos.h"

using namespace dfe;

TEST(TabelaCodigos, CaseInsensitiveLastMatchWins) {
  const std::string_view codigos[] = {"1", "2"};
  const int valores[] = {0, 1};
  struct Caso {
    const char* texto;
    int esperado;
    bool ok;
  } casos[] = {{"2", 1, true}, {" 2", 0, false}, {"", 0, false}, {"3", 0, false}};
  for (const auto& c : casos) {
    // Starts as the opposite of the expected flag, so a converter that forgets to set it fails the
    // test.
    bool ok = !c.ok;
    EXPECT_EQ(TextoParaValorEnumerado(ok, c.texto, codigos, valores), c.esperado) << c.texto;
    EXPECT_EQ(ok, c.ok) << c.texto;
  }

  // Two rows with the same code: the table helper keeps the last, the search the first.
  const std::string_view dup[] = {"Normal", "X", "NORMAL"};
  const int vals[] = {5, 6, 7};
  bool ok = false;
  // "normal" matches rows 0 and 2 without regard to case: the first function returns the last
  // match, 7, and the second the first match, 5.
  EXPECT_EQ(TextoParaValorEnumerado(ok, "normal", dup, vals), 7);
  EXPECT_TRUE(ok);
  EXPECT_EQ(BuscarValorEnumerado(ok, "normal", dup, vals), 5);
  EXPECT_TRUE(ok);
  // With no match the first value of the table comes back, the same 5 as a real hit, so only ok
  // tells the two apart.
  EXPECT_EQ(BuscarValorEnumerado(ok, "nada", dup, vals), 5);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ValorEnumeradoParaTexto(6, dup, vals), "X");
  EXPECT_EQ(ValorEnumeradoParaTexto(9, dup, vals), "");
}

TEST(TabelaCodigos, AccentedCodesFoldCase) {
  const std::string_view codigos[] = {"Rodoviário", "Aéreo"};
  const int valores[] = {0, 1};
  bool ok = false;
  EXPECT_EQ(TextoParaValorEnumerado(ok, "AÉREO", codigos, valores), 1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaValorEnumerado(ok, "RODOVIÁRIO", codigos, valores), 0);
  EXPECT_TRUE(ok);
  // Folding changes letter case but keeps accents, so "Aereo" is not "Aéreo". The 0 returned is
  // also the value of "Rodoviário"; the flag is what marks the failure.
  EXPECT_EQ(TextoParaValorEnumerado(ok, "Aereo", codigos, valores), 0);
  EXPECT_FALSE(ok);
  // A text that is only the beginning of the other is not equal to it.
  EXPECT_FALSE(TextoIgualSemCaixa("ab", "abc"));
}

TEST(ConversaoLegada, TableConverters) {
  bool ok = false;
  EXPECT_EQ(TextoParaTpModal(ok, "03"), mdAquaviario);
  EXPECT_TRUE(ok);
  // Codes are compared whole, without zero padding: "3" is not "03" and falls back to the first
  // modal.
  EXPECT_EQ(TextoParaTpModal(ok, "3"), mdRodoviario);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaTpAmb(ok, "2"), taHomologacao);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaTpAmb(ok, "x"), taProducao);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TextoParaTpEmis(ok, "9"), teOffLine);
  EXPECT_TRUE(ok);
  // The code is the member's position plus one, so teOffLine at position 8 gives "9". A member
  // inserted in the middle would shift the later codes.
  for (int i = 0; i <= teOffLine; ++i) EXPECT_EQ(TpEmisParaTexto(static_cast<TZORoTipoEmissao>(i)), std::to_string(i + 1));
  EXPECT_EQ(TpAmbParaTexto(taHomologacao), "2");
  EXPECT_EQ(TpModalParaTexto(mdDutoviario), "05");
  EXPECT_EQ(DescricaoModal(mdAereo), "AÉREO");
  EXPECT_EQ(DescricaoModal(mdMultimodal), "MULTIMODAL");
}

TEST(ConversaoLegada, EventsUnitsAndCaptions) {
  EXPECT_EQ(TpEventoParaCodigo(teCCe), "110110");
  EXPECT_EQ(TpEventoParaNome(teCancelamento), "Cancelamento");
  EXPECT_EQ(TpEventoParaNome(teCancSubst), "CancelamentoPorSubstituicao");
  // These events have no name in this table and must give an empty text, while the converters in
  // Conversao name every event.
  const TZORoTipoEvento semNome[] = {teComprEntrega,        teCancComprEntrega,       teInclusaoDFe,
                                     teAutorizadoSubstituicao, teAutorizadoAjuste,   teLiberacaoPrazoCancelado,
                                     tePagamentoOperacao,   teConfirmaServMDFe,       teAlteracaoPagtoServMDFe,
                                     teInsucessoEntregaNFe, teCancInsucessoEntregaNFe};
  for (auto e : semNome) EXPECT_EQ(TpEventoParaNome(e), "") << int(e);
  int comNome = 0;
  // The total must be updated whenever an event gains or loses its name here.
  for (int i = 0; i <= teCancVinculoPgto; ++i) comNome += !TpEventoParaNome(static_cast<TZORoTipoEvento>(i)).empty();
  EXPECT_EQ(comNome, 85);

  struct Unidade {
    TUnidMed u;
    const char* sigla;
  } unidades[] = {{uM3, "M3"}, {uKG, "KG"}, {uTON, "TON"}, {uUNIDADE, "UND"}, {uLITROS, "LT"}, {uMMBTU, "MMBTU"}};
  for (const auto& u : unidades) EXPECT_EQ(SiglaUnidadeMedida(u.u), u.sigla);
  // 6 lies just past the last unit, uMMBTU; an unknown unit gives a caption instead of an error.
  EXPECT_EQ(SiglaUnidadeMedida(static_cast<TUnidMed>(6)), "NÃO DEFINIDO");

  EXPECT_EQ(DescricaoCSTIcms(cstICMSSN), "90 - SIMPLES NACIONAL");
  EXPECT_EQ(DescricaoCSTIcms(cstVazio), "VAZIO");
  EXPECT_EQ(DescricaoCSTIcms(cst80), "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST");
  EXPECT_EQ(DescricaoCSTIcms(cst61), "61 - Tributação monofásica sobre combustíveis cobrada anteriormente");
  // A situation without a caption gives an empty text, not the "VAZIO" that belongs to cstVazio.
  EXPECT_EQ(DescricaoCSTIcms(cst72), "");
  EXPECT_NE(DescricaoCSTIcms(cstPart20), DescricaoCSTIcms(cst10));
}

namespace {
TZORoTipoEvento ConversorA(bool& ok, std::string_view s) {
  ok = s == "110111";
  return ok ? teCancelamento : teNaoMapeado;
}
// Accepts any text, so if it were ever consulted in place of ConversorA the unknown code "999"
// below would come back as valid.
TZORoTipoEvento ConversorB(bool& ok, std::string_view) {
  ok = true;
  return teCCe;
}
}  // namespace

TEST(RegistroConversoresEvento, FirstRegistrationStaysAndNamesIgnoreCase) {
  // The two names differ only in case and count as the same entry, so the second registration is
  // dropped and ConversorA goes on answering.
  RegistrarConversorTpEvento(ConversorA, "NFe");
  RegistrarConversorTpEvento(ConversorB, "nfe");
  bool ok = false;
  EXPECT_EQ(TextoParaTipoEventoDFe(ok, "110111", "nfe"), teCancelamento);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaTipoEventoDFe(ok, "999", "NFE"), teNaoMapeado);
  EXPECT_FALSE(ok);
  // Set to true beforehand to prove that an unregistered document name clears the flag.
  ok = true;
  EXPECT_EQ(TextoParaTipoEventoDFe(ok, "110111", "BPe"), teNaoMapeado);
  EXPECT_FALSE(ok);

  // The older registry is separate.
  legado::RegistrarConversorTpEvento(ConversorA, "CTe");
  legado::RegistrarConversorTpEvento(ConversorB, "cte");
  const auto& legados = legado::ConversoresTpEventoRegistrados();
  ASSERT_EQ(legados.size(), 1u);
  // This registry stores the name in upper case, so "CTe" is kept as "CTE".
  EXPECT_EQ(legados[0].NomeDFe, "CTE");
  EXPECT_EQ(legados[0].StrToTpEventoMethod, &ConversorA);
  // Still the single "NFe" entry from the start of this test. The count would change if another
  // test in the same program registered a converter here.
  EXPECT_EQ(ConversoresTpEventoRegistrados().size(), 1u);
}
