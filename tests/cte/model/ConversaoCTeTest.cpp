// Codes and captions of the CT-e document's coded fields.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cte/model/ConversaoCTe.h"
#include "dfe/base/EZORoException.h"

namespace cte {
namespace {

// One enumeration: its codes in member order and its two table converters,
// seen through the ordinal.
struct Tabela {
  const char* nome;
  // Position is meaning here: the code at index i belongs to the member with ordinal i, so the
  // list must follow the declaration order of the enumeration.
  std::vector<std::string> codigos;
  // Both converters go through int, which lets enumerations of different types share one vector
  // and one loop.
  std::function<std::string(int)> paraTexto;
  std::function<int(bool&, std::string_view)> deTexto;
};

// The enumeration's name is turned into the row's label, and the codes come in as variable
// arguments because their number differs from table to table. The lambdas capture nothing; they
// only cast between the ordinal and the enumeration type.
#define FX_TABELA(E, Para, De, ...)                                                      \
  Tabela {                                                                               \
    #E, {__VA_ARGS__}, [](int i) { return Para(static_cast<E>(i)); },                    \
        [](bool& ok, std::string_view s) { return static_cast<int>(De(ok, s)); }         \
  }

// The list is built on the first call and then shared by reference, so the tests that loop over it
// see the same rows.
const std::vector<Tabela>& Tabelas() {
  // Codes and ordinals do not always agree. TzcteTipoServico has no code 5, so ordinal 5 writes 6
  // and ordinal 8 writes 9; two other tables end with -1 at ordinal 5. TtpFretamento and TCRT
  // begin with an empty code, which makes the empty text a valid input for them.
  static const std::vector<Tabela> tabelas = {
      FX_TABELA(TzcteFormaPagamento, FormaPagamentoParaTexto, TextoParaFormaPagamento, "0", "1",
                "2"),
      FX_TABELA(TzcteTipoCTe, TipoCTeParaTexto, TextoParaTipoCTe, "0", "1", "2", "3", "4", "5",
                "6"),
      FX_TABELA(TzcteTipoServico, TipoServicoParaTexto, TextoParaTipoServico, "0", "1", "2", "3",
                "4", "6", "7", "8", "9"),
      FX_TABELA(TzcteRetira, RetiraParaTexto, TextoParaRetira, "0", "1"),
      FX_TABELA(TzcteTomador, TomadorParaTexto, TextoParaTomador, "0", "1", "2", "3", "4"),
      FX_TABELA(TzcteLotacao, LotacaoParaTexto, TextoParaLotacao, "0", "1"),
      FX_TABELA(TzcteDirecao, DirecaoParaTexto, TextoParaDirecao, "N", "L", "S", "O"),
      FX_TABELA(TzcteTipoTrafego, TipoTrafegoParaTexto, TextoParaTipoTrafego, "0", "1", "2", "3"),
      FX_TABELA(TzcteTipoDataPeriodo, TipoDataPeriodoParaTexto, TextoParaTipoDataPeriodo, "0", "1",
                "2", "3", "4", "-1"),
      FX_TABELA(TzcteTipoHorarioIntervalo, TipoHorarioIntervaloParaTexto,
                TextoParaTipoHorarioIntervalo, "0", "1", "2", "3", "4", "-1"),
      FX_TABELA(TzcteTipoDocumento, TipoDocumentoParaTexto, TextoParaTipoDocumento, "00", "10",
                "59", "65", "99"),
      FX_TABELA(TzcteTipoDocumentoAnterior, TipoDocumentoAnteriorParaTexto,
                TextoParaTipoDocumentoAnterior, "00", "01", "02", "03", "04", "05", "06", "07", "08",
                "09", "10", "11", "12", "13", "99"),
      FX_TABELA(TzcteTipoPropriedade, TipoPropriedadeParaTexto, TextoParaTipoPropriedade, "P",
                "T"),
      FX_TABELA(TzcteTrafegoMutuo, TrafegoMutuoParaTexto, TextoParaTrafegoMutuo, "1", "2"),
      FX_TABELA(TzcnindNegociavel, IndNegociavelParaTexto, TextoParaIndNegociavel, "0", "1"),
      FX_TABELA(TzcteTipoVeiculo, TipoVeiculoParaTexto, TextoParaTipoVeiculo, "0", "1"),
      FX_TABELA(TzcteRspSeg, RspSegParaTexto, TextoParaRspSeg, "0", "1", "2", "3", "4", "5"),
      FX_TABELA(TEspecie, EspecieParaTexto, TextoParaEspecie, "1", "2", "3", "4"),
      FX_TABELA(TpInfManu, InfManuParaTexto, TextoParaInfManu, "01", "02", "03", "04", "05", "06",
                "07", "08", "09", "10", "11", "12", "13", "14", "15", "99"),
      FX_TABELA(TpUniMed, UniMedParaTexto, TextoParaUniMed, "1", "2", "3", "4", "5"),
      FX_TABELA(TtpFretamento, TipoFretamentoParaTexto, TextoParaTipoFretamento, "", "1", "2"),
      FX_TABELA(TtpComp, TipoCompParaTexto, TextoParaTipoComp, "1", "2", "3", "4", "5", "6"),
      FX_TABELA(TtpNumerario, TipoNumerarioParaTexto, TextoParaTipoNumerario, "1", "2"),
      FX_TABELA(TCRT, CRTParaTexto, TextoParaCRT, "", "1", "2", "3", "4"),
      FX_TABELA(TtpMotivo, TipoMotivoParaTexto, TextoParaTipoMotivo, "1", "2", "3", "4"),
      FX_TABELA(TtpPrest, TipoPrestParaTexto, TextoParaTipoPrest, "1", "2"),
  };
  return tabelas;
}

TEST(ConversaoCTe, TabelasIdaEVoltaComOsCodigosExatos) {
  for (const auto& t : Tabelas()) {
    for (int i = 0; i < static_cast<int>(t.codigos.size()); ++i) {
      // For TzcteTipoDocumento, ordinal 2 must write 59, and reading 59 must give 2 again with the
      // flag raised.
      EXPECT_EQ(t.paraTexto(i), t.codigos[i]) << t.nome << " membro " << i;
      bool ok = false;
      EXPECT_EQ(t.deTexto(ok, t.codigos[i]), i) << t.nome << " código " << t.codigos[i];
      EXPECT_TRUE(ok) << t.nome << " código " << t.codigos[i];
    }
  }
}

TEST(ConversaoCTe, TabelasCodigoDesconhecidoDaOPrimeiroMembroSemErro) {
  for (const auto& t : Tabelas()) {
    // Decides which side the empty text falls on: for a table whose first code is empty it is a
    // hit, for the others it is one more unknown input.
    bool vazioEhCodigo = t.codigos.front().empty();
    // None of these probes is a code in the tables. The padded forms of 1 show that nothing is
    // trimmed, and 100 shows that a code is not matched by its beginning.
    for (std::string_view desconhecido : {"zz", " 1", "1 ", "100", ""}) {
      if (desconhecido.empty() && vazioEhCodigo) continue;
      // Starting from true proves that a miss actively clears the flag. The returned ordinal 0 is
      // no evidence by itself, since the first member's own code gives it too.
      bool ok = true;
      EXPECT_EQ(t.deTexto(ok, desconhecido), 0) << t.nome << " '" << desconhecido << "'";
      EXPECT_FALSE(ok) << t.nome << " '" << desconhecido << "'";
    }
    // Here ordinal 0 is the right answer and not a fallback, so the flag has to come back true.
    if (vazioEhCodigo) {
      bool ok = false;
      EXPECT_EQ(t.deTexto(ok, ""), 0) << t.nome;
      EXPECT_TRUE(ok) << t.nome;
    }
    // A value that is no member has no row: the empty text, never a read past the table.
    EXPECT_EQ(t.paraTexto(static_cast<int>(t.codigos.size())), "") << t.nome;
    EXPECT_EQ(t.paraTexto(255), "") << t.nome;
  }
}

TEST(ConversaoCTe, TabelasLeemSemDistinguirCaixa) {
  bool ok = false;
  // The table holds an upper-case S; the lower-case letter must find the same member.
  EXPECT_EQ(TextoParaDirecao(ok, "s"), drSul);
  EXPECT_TRUE(ok);
  EXPECT_EQ(TextoParaTipoPropriedade(ok, "t"), tpTerceiro);
  EXPECT_TRUE(ok);
  // 5 is the gap in the service codes, between 4 and 6. It must count as unknown rather than be
  // taken as ordinal 5, which belongs to code 6.
  EXPECT_EQ(TextoParaTipoServico(ok, "5"), tsNormal);
  EXPECT_FALSE(ok);
  // 14 falls in the gap between 13 and 99, so it gives the first member and a cleared flag.
  EXPECT_EQ(TextoParaTipoDocumentoAnterior(ok, "14"), daCTRC);
  EXPECT_FALSE(ok);
}

// Unlike the table converters above, these readers take just the text and report an unknown code
// by throwing, so there is no flag to check after a hit.
TEST(ConversaoCTe, ConversoresDeArranjoIdaEVolta) {
  struct Caso {
    std::string codigo;
    int membro;
  };
  for (const auto& c : std::vector<Caso>{{"01", moNF011AAvulsa}, {"04", moNFProdutor}}) {
    EXPECT_EQ(ModeloNFParaTexto(static_cast<TzcteModeloNF>(c.membro)), c.codigo);
    EXPECT_EQ(TextoParaModeloNF(c.codigo), c.membro);
  }
  // The first member writes the empty text, so a field left unset survives a round trip without an
  // error.
  for (const auto& c : std::vector<Caso>{
           {"", tcdNenhum}, {"1", tcdGasoduto}, {"2", tcdMineroduto}, {"3", tcdOleoduto}}) {
    EXPECT_EQ(ClassDutoParaTexto(static_cast<TclassDuto>(c.membro)), c.codigo);
    EXPECT_EQ(TextoParaClassDuto(c.codigo), c.membro);
  }
  // The codes of the pipeline modal's schema: 0 point-to-point, 1 entry, 2 exit capacity.
  for (const auto& c : std::vector<Caso>{{"", tcNenhum},
                                         {"0", tcPontaPonto},
                                         {"1", tcCapacidadeEntrada},
                                         {"2", tcCapacidadeSaida}}) {
    EXPECT_EQ(TipoContratacaoParaTexto(static_cast<TtpContratacao>(c.membro)), c.codigo);
    EXPECT_EQ(TextoParaTipoContratacao(c.codigo), c.membro);
  }
  // Writing stays tolerant where reading throws: a value beyond the members gives the empty text.
  // 2 and 4 are the first values after the members listed above, 200 lies far outside.
  EXPECT_EQ(ModeloNFParaTexto(static_cast<TzcteModeloNF>(2)), "");
  EXPECT_EQ(ClassDutoParaTexto(static_cast<TclassDuto>(200)), "");
  EXPECT_EQ(TipoContratacaoParaTexto(static_cast<TtpContratacao>(4)), "");
}

TEST(ConversaoCTe, TipoContratacaoSegueOSchemaOficial) {
  // The authority validates against this enumeration: every code written must be in
  // it, and every code in it must read.
  std::ifstream arquivo(std::string(FX_SHARED_DIR) + "/schemas/CTe/cteModalDutoviario_v4.00.xsd");
  // A schema that cannot be opened fails the test instead of skipping it, so the comparison cannot
  // drop out unnoticed.
  ASSERT_TRUE(arquivo) << "official pipeline schema not found";
  const std::string xsd((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  // The search is narrowed to the one element, from its name attribute to the next closing element
  // tag, so that enumeration values of other fields in the schema are not collected.
  const auto inicio = xsd.find("name=\"tpContratacao\"");
  ASSERT_NE(inicio, std::string::npos);
  const auto fim = xsd.find("</xs:element>", inicio);
  std::set<std::string> doSchema;
  // The first capture group is the text between the quotes, and that is what goes into the set.
  const std::regex valor("<xs:enumeration value=\"([^\"]*)\"");
  // The slice needs a named string because the regex iterators point into it; a temporary would be
  // gone before the loop ran.
  const std::string trecho = xsd.substr(inicio, fim - inicio);
  for (std::sregex_iterator it(trecho.begin(), trecho.end(), valor), fimIt; it != fimIt; ++it)
    doSchema.insert((*it)[1]);
  // Guards the extraction itself: if the pattern stopped matching, the set would be empty and the
  // later comparison would fail without showing why.
  ASSERT_EQ(doSchema.size(), 3u);
  std::set<std::string> escritos;
  // tcNenhum is left out on purpose: it writes the empty text, which stands for no value and is
  // not among the schema's codes.
  for (auto m : {tcPontaPonto, tcCapacidadeEntrada, tcCapacidadeSaida}) {
    escritos.insert(TipoContratacaoParaTexto(m));
    EXPECT_EQ(TextoParaTipoContratacao(TipoContratacaoParaTexto(m)), m);
  }
  // Equality of the sets checks both directions at once: no code is written that the schema lacks,
  // and no schema code is left without a member.
  EXPECT_EQ(escritos, doSchema);
  EXPECT_EQ(TextoParaTipoContratacao("0"), tcPontaPonto);
  EXPECT_THROW((void)TextoParaTipoContratacao("3"), dfe::EZORoException);
}

// The message carries the enumeration's name and the refused text unchanged. For a code of blank
// plus 1, two blanks therefore follow the colon: one from the message and one from the input.
TEST(ConversaoCTe, ConversoresDeArranjoRecusamCodigoDesconhecido) {
  struct Caso {
    std::function<void()> chamada;
    const char* mensagem;
  };
  const Caso casos[] = {
      {[] { (void)TextoParaModeloNF("1"); }, "Valor string inválido para TzcteModeloNF: 1"},
      {[] { (void)TextoParaModeloNF(""); }, "Valor string inválido para TzcteModeloNF: "},
      {[] { (void)TextoParaClassDuto("4"); }, "Valor string inválido para TclassDuto: 4"},
      {[] { (void)TextoParaClassDuto(" 1"); }, "Valor string inválido para TclassDuto:  1"},
      {[] { (void)TextoParaTipoContratacao("x"); },
       "Valor string inválido para TtpContratacao: x"},
  };
  for (const auto& c : casos) {
    try {
      c.chamada();
      // Reached only when the call returned normally. An exception of another type is not caught
      // here and fails the test through the framework.
      ADD_FAILURE() << "sem erro: " << c.mensagem;
    } catch (const dfe::EZORoException& e) {
      EXPECT_STREQ(e.what(), c.mensagem);
    }
  }
}

TEST(ConversaoCTe, ConversoresDeArranjoComOkNaoOTocam) {
  // Both starting values are needed: with true alone a converter that sets the flag on success
  // would go unnoticed, with false alone one that clears it.
  for (bool inicial : {true, false}) {
    bool ok = inicial;
    EXPECT_EQ(TextoParaClassDuto(ok, "3"), tcdOleoduto);
    EXPECT_EQ(ok, inicial);
    EXPECT_EQ(TextoParaTipoContratacao(ok, "1"), tcCapacidadeEntrada);
    EXPECT_EQ(ok, inicial);
    // The overload with a flag still throws on an unknown code, so a caller cannot rely on the
    // flag in place of catching the exception.
    EXPECT_THROW((void)TextoParaClassDuto(ok, "9"), dfe::EZORoException);
    EXPECT_THROW((void)TextoParaTipoContratacao(ok, "9"), dfe::EZORoException);
    EXPECT_EQ(ok, inicial);
  }
}

TEST(ConversaoCTe, LegendasExatas) {
  struct Caso {
    const char* nome;
    std::function<std::string(int)> descricao;
    std::vector<std::string> legendas;
  };
  // Captions are indexed by ordinal, not by code. For TipoServico, ordinal 5 is TRANSP. PESSOAS,
  // whose written code is 6. Accents and capitals are compared exactly as listed.
  const Caso casos[] = {
      {"TipoCTe", [](int i) { return DescricaoTipoCTe(static_cast<TzcteTipoCTe>(i)); },
       {"NORMAL", "COMPLEMENTO", "ANULAÇÃO", "SUBSTITUTO", "GTVe", "CTe Simplificado",
        "CTe Simplificado Substituto"}},
      {"FormaPagamento",
       [](int i) { return DescricaoFormaPagamento(static_cast<TzcteFormaPagamento>(i)); },
       {"PAGO", "A PAGAR", "OUTROS"}},
      {"TipoServico", [](int i) { return DescricaoTipoServico(static_cast<TzcteTipoServico>(i)); },
       {"NORMAL", "SUBCONTRATAÇÃO", "REDESPACHO", "REDESP. INTERMEDIÁRIO", "VINC. A MULTIMODAL",
        "TRANSP. PESSOAS", "TRANSP. VALORES", "EXCESSO BAGAGEM", "GTV"}},
      {"Tomador", [](int i) { return DescricaoTomador(static_cast<TzcteTomador>(i)); },
       {"REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO", "OUTROS"}},
      {"RspSeg", [](int i) { return DescricaoRspSeg(static_cast<TzcteRspSeg>(i)); },
       {"REMETENTE", "EXPEDIDOR", "RECEBEDOR", "DESTINATARIO", "EMITENTE", "TOMADOR SERVICO"}},
      {"TipoMotivo", [](int i) { return DescricaoTipoMotivo(static_cast<TtpMotivo>(i)); },
       {"Não Encontrado", "Recusa", "Inexistente", "Outro"}},
  };
  for (const auto& c : casos) {
    for (int i = 0; i < static_cast<int>(c.legendas.size()); ++i)
      EXPECT_EQ(c.descricao(i), c.legendas[i]) << c.nome << " " << i;
    // The ordinal just past the last caption must give the empty text. This also fails when a
    // captioned member is added without extending the list here.
    EXPECT_EQ(c.descricao(static_cast<int>(c.legendas.size())), "") << c.nome;
  }
}

}  // namespace
}  // namespace cte
