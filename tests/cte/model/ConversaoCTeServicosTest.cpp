// Service keys, schemas, versions, models and event codes of the CT-e.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cte/model/ConversaoCTeServicos.h"
#include "dfe/codes/RegistroConversoresEvento.h"

namespace cte {
namespace {

// One row per layout drives all three lookups: layout to service key, layout to schema, and schema
// to its name. A layout added to the enumeration needs a row here, or its mappings go unchecked.
TEST(ConversaoCTeServicos, ServicoESchemaDeCadaTipoDeLayOut) {
  struct Caso {
    TLayOutCTe layout;
    const char* servico;
    TSchemaCTe schema;
    const char* nomeSchema;
  };
  const Caso casos[] = {
      {LayCTeRecepcao, "CTeRecepcao", schCTe, "CTe"},
      {LayCTeRetRecepcao, "CTeRetRecepcao", schconsReciCTe, "consReciCTe"},
      {LayCTeCancelamento, "CTeCancelamento", schcancCTe, "cancCTe"},
      {LayCTeInutilizacao, "CTeInutilizacao", schInutCTe, "InutCTe"},
      {LayCTeConsulta, "CTeConsultaProtocolo", schconsSitCTe, "consSitCTe"},
      {LayCTeStatusServico, "CTeStatusServico", schconsStatServCTe, "consStatServCTe"},
      {LayCTeCadastro, "CTeConsultaCadastro", schconsCad, "consCad"},
      {LayCTeEvento, "RecepcaoEvento", schEventoCTe, "EventoCTe"},
      {LayCTeEventoAN, "RecepcaoEventoAN", schEventoCTe, "EventoCTe"},
      {LayCTeDistDFeInt, "CTeDistribuicaoDFe", schdistDFeInt, "distDFeInt"},
      {LayCTeRecepcaoOS, "CTeRecepcaoOS", schCTeOS, "CTeOS"},
      {LayCTeRecepcaoSinc, "CTeRecepcaoSinc", schCTe, "CTe"},
      {LayCTeRecepcaoGTVe, "CTeRecepcaoGTVe", schGTVe, "GTVe"},
      {LayCTeURLQRCode, "", schErro, "Erro"},
      {LayURLConsultaCTe, "", schErro, "Erro"},
      {LayCTeRecepcaoSimp, "CTeRecepcaoSimp", schCTeSimp, "CTeSimp"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(LayOutCTeParaServico(c.layout), c.servico) << c.servico;
    EXPECT_EQ(LayOutCTeParaSchemaCTe(c.layout), c.schema) << c.servico;
    EXPECT_EQ(SchemaCTeParaTexto(LayOutCTeParaSchemaCTe(c.layout)), c.nomeSchema) << c.servico;
    // The two URL rows have an empty service key, and an empty text is read as unknown further
    // down, so only rows with a key can be read back to their layout.
    if (*c.servico) {
      // The flag starts false so that the converter itself has to set it; a call that left it
      // alone would fail the check below.
      bool ok = false;
      EXPECT_EQ(ServicoParaLayOutCTe(ok, c.servico), c.layout) << c.servico;
      EXPECT_TRUE(ok) << c.servico;
    }
  }
  bool ok = false;
  // A key written all in lower case still finds its layout, so the lookup ignores case.
  EXPECT_EQ(ServicoParaLayOutCTe(ok, "ctestatusservico"), LayCTeStatusServico);
  EXPECT_TRUE(ok);
  // Keys are compared whole: a longer text, an empty one and one with a leading blank all miss. A
  // miss returns LayCTeRecepcao, the same value a real hit on CTeRecepcao gives, so callers can
  // tell the two apart only by the flag.
  for (const char* desconhecido : {"CTeRecepcaoX", "", " CTeRecepcao"}) {
    ok = true;
    EXPECT_EQ(ServicoParaLayOutCTe(ok, desconhecido), LayCTeRecepcao) << desconhecido;
    EXPECT_FALSE(ok) << desconhecido;
  }
  // Values with no row must still give a defined answer: an empty service key and schErro, the
  // same pair the URL layouts give.
  EXPECT_EQ(LayOutCTeParaServico(static_cast<TLayOutCTe>(16)), "");
  EXPECT_EQ(LayOutCTeParaSchemaCTe(static_cast<TLayOutCTe>(200)), schErro);
}

TEST(ConversaoCTeServicos, NomesDosSchemas) {
  struct Caso {
    TSchemaCTe schema;
    const char* nome;
  };
  const Caso casos[] = {
      {schErro, "Erro"},
      {schcteModalRodoviario, "cteModalRodoviario"},
      {schcteModalRodoviarioOS, "cteModalRodoviarioOS"},
      {schcteMultiModal, "cteMultiModal"},
      {schevCancCTe, "evCancCTe"},
      {schevCancVincPgto, "evCancVincPgto"},
  };
  for (const auto& c : casos) EXPECT_EQ(SchemaCTeParaTexto(c.schema), c.nome);
  // The value just after schevCancVincPgto has no name and must give the empty text.
  EXPECT_EQ(SchemaCTeParaTexto(static_cast<TSchemaCTe>(schevCancVincPgto + 1)), "");
}

TEST(ConversaoCTeServicos, VersoesComoTextoENumero) {
  struct Caso {
    TVersaoCTe versao;
    const char* texto;
    double numero;
  };
  // These three numbers are exact in a double, so plain equality is a sound comparison in both
  // directions.
  const Caso casos[] = {{ve200, "2.00", 2.0}, {ve300, "3.00", 3.0}, {ve400, "4.00", 4.0}};
  for (const auto& c : casos) {
    bool ok = false;
    EXPECT_EQ(VersaoCTeParaTexto(c.versao), c.texto);
    EXPECT_EQ(TextoParaVersaoCTe(ok, c.texto), c.versao);
    EXPECT_TRUE(ok);
    // The text conversion has just set the flag to true; without this reset the number conversion
    // could pass without touching it.
    ok = false;
    EXPECT_EQ(VersaoCTeParaNumero(c.versao), c.numero);
    EXPECT_EQ(NumeroParaVersaoCTe(ok, c.numero), c.versao);
    EXPECT_TRUE(ok);
  }
  // The text has to match exactly. 4.0 and 4 mean the same number as 4.00 and are still refused,
  // falling back to ve200 with the flag cleared.
  for (const char* texto : {"4.0", "4", "", "4.00 "}) {
    bool ok = true;
    EXPECT_EQ(TextoParaVersaoCTe(ok, texto), ve200) << texto;
    EXPECT_FALSE(ok) << texto;
  }
  // No rounding or nearest match takes place: 3.9999999 is not taken for 4.00 but falls back to
  // ve200, as do zero and negative numbers.
  for (double numero : {4.01, 0.0, -4.0, 3.9999999}) {
    bool ok = true;
    EXPECT_EQ(NumeroParaVersaoCTe(ok, numero), ve200) << numero;
    EXPECT_FALSE(ok) << numero;
  }
  EXPECT_EQ(VersaoCTeParaNumero(static_cast<TVersaoCTe>(3)), 0.0);
  EXPECT_EQ(VersaoCTeParaTexto(static_cast<TVersaoCTe>(3)), "");
}

TEST(ConversaoCTeServicos, ModelosComoCodigoENome) {
  struct Caso {
    TModeloCTe modelo;
    const char* codigo;
    const char* nome;
  };
  // moCTe and moCTeSimp share code 57, so code to model is not the inverse of model to code. That
  // is why the loop checks only the outward direction, and reading 57 below gives moCTe.
  const Caso casos[] = {{moCTe, "57", "CTe"},
                        {moGTVe, "64", "GTVe"},
                        {moCTeOS, "67", "CTeOS"},
                        {moCTeSimp, "57", "CTeSimp"}};
  for (const auto& c : casos) {
    EXPECT_EQ(ModeloCTeParaTexto(c.modelo), c.codigo);
    EXPECT_EQ(ModeloCTeParaNome(c.modelo), c.nome);
  }
  bool ok = false;
  EXPECT_EQ(TextoParaModeloCTe(ok, "57"), moCTe);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaModeloCTe(ok, "64"), moGTVe);
  EXPECT_EQ(TextoParaModeloCTe(ok, "67"), moCTeOS);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaModeloCTe(ok, "55"), moCTe);
  EXPECT_FALSE(ok);
  // The two converters treat a value outside the enumeration differently: the name falls back to
  // CTe, while the code stays empty.
  EXPECT_EQ(ModeloCTeParaNome(static_cast<TModeloCTe>(9)), "CTe");
  EXPECT_EQ(ModeloCTeParaTexto(static_cast<TModeloCTe>(9)), "");
}

TEST(ConversaoCTeServicos, VersaoModalSegueAVersaoDoLayOut) {
  // The modal makes no difference to the result: for each of the six, the text follows the layout
  // version passed in first.
  for (auto modal : {dfe::mdRodoviario, dfe::mdAereo, dfe::mdAquaviario, dfe::mdFerroviario,
                     dfe::mdDutoviario, dfe::mdMultimodal}) {
    EXPECT_EQ(VersaoModalParaTexto(ve400, modal), "4.00");
    EXPECT_EQ(VersaoModalParaTexto(ve300, modal), "3.00");
    EXPECT_EQ(VersaoModalParaTexto(ve200, modal), "2.00");
  }
}

TEST(ConversaoCTeServicos, CodigosDeEvento) {
  struct Caso {
    const char* codigo;
    dfe::TZORoTipoEvento evento;
  };
  // The first row is a real code whose event happens to be teNaoMapeado, so it reads with the flag
  // true. An unknown code returns the same event with the flag false.
  const Caso casos[] = {
      {"-99999", dfe::teNaoMapeado},
      {"110110", dfe::teCCe},
      {"110111", dfe::teCancelamento},
      {"110113", dfe::teEPEC},
      {"110160", dfe::teMultiModal},
      {"110170", dfe::teGTV},
      {"110180", dfe::teComprEntrega},
      {"110181", dfe::teCancComprEntrega},
      {"610110", dfe::tePrestDesacordo},
      {"610111", dfe::teCancPrestDesacordo},
      {"110190", dfe::teInsucessoEntregaCTe},
      {"110191", dfe::teCancInsucessoEntregaCTe},
      {"310610", dfe::teMDFeAutorizado2},
      {"310611", dfe::teMDFeCancelado2},
      {"510630", dfe::teRegistroPassagemMDFe},
      {"110300", dfe::teVinculoPgto},
      {"110301", dfe::teCancVinculoPgto},
  };
  for (const auto& c : casos) {
    bool ok = false;
    EXPECT_EQ(TextoParaTipoEventoCTe(ok, c.codigo), c.evento) << c.codigo;
    EXPECT_TRUE(ok) << c.codigo;
  }
  // A code outside the CT-e table, an empty text and a known code with a trailing blank are all
  // unknown.
  for (const char* desconhecido : {"210200", "", "110111 "}) {
    bool ok = true;
    EXPECT_EQ(TextoParaTipoEventoCTe(ok, desconhecido), dfe::teNaoMapeado) << desconhecido;
    EXPECT_FALSE(ok) << desconhecido;
  }
}

TEST(ConversaoCTeServicos, ConversorDeEventoRegistradoComoCTe) {
  const auto& registro = dfe::legado::ConversoresTpEventoRegistrados();
  // The registry is searched by its exact upper-case key, because entries of other documents may
  // sit beside this one in any order.
  auto it = std::find_if(registro.begin(), registro.end(),
                         [](const auto& e) { return e.NomeDFe == "CTE"; });
  // Stops the test before the iterator is dereferenced, which would be undefined behaviour at the
  // end position.
  ASSERT_NE(it, registro.end());
  // Compares function addresses, so the entry must hold this very converter and not a wrapper that
  // behaves alike.
  EXPECT_EQ(it->StrToTpEventoMethod, &TextoParaTipoEventoCTe);
}

}  // namespace
}  // namespace cte
