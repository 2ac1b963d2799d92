// The event model's derived values and its lists.
#include <gtest/gtest.h>

#include "cte/model/EArgumentOutOfRangeException.h"
#include "cte/transmission/TInfEvento.h"

namespace cte {
namespace {

using namespace dfe;

// While no organ has been set, cOrgao() takes the first two digits of chCTe, so a key starting
// "3525" gives 35. The value is worked out on reading and not kept: cOrgaoArmazenado() still
// returns 0 afterwards. A value set explicitly, such as 91, wins over the key.
TEST(ModeloEvento, OrgaoVemDaChaveSoEnquantoNaoForDefinido) {
  TInfEvento e;
  EXPECT_EQ(e.nSeqEvento, 0);
  EXPECT_EQ(e.cOrgao(), 0);
  e.chCTe = "35250311222333000181570010000012341123456780";
  EXPECT_EQ(e.cOrgao(), 35);
  EXPECT_EQ(e.cOrgaoArmazenado(), 0);
  e.SetcOrgao(91);
  EXPECT_EQ(e.cOrgao(), 91);
  // Storing 0 counts as not set, so the getter turns to the key again. "X5" has no numeric prefix
  // and must give 0, not an exception.
  e.SetcOrgao(0);
  e.chCTe = "X5";
  EXPECT_EQ(e.cOrgao(), 0);
}

TEST(ModeloEvento, DescricoesECodigos) {
  struct Caso {
    TZORoTipoEvento tipo;
    const char* desc;
    const char* codigo;
    const char* impressa;
  };
  // DescEvento() and DescricaoTipoEvento() draw on separate texts. An event can have a code and
  // still lack a description: teRegistroPassagemMDFe gives "510630", an empty DescEvento() and the
  // fallback "Não Definido".
  for (const Caso& c : {
           Caso{teCancelamento, "Cancelamento", "110111", "CANCELAMENTO DO CT-e"},
           Caso{teCCe, "Carta de Correcao", "110110", "CARTA DE CORREÇÃO ELETRÔNICA"},
           Caso{teManifDestDesconhecimento, "Resultonhecimento da Operacao", "210220", "DESCONHECIMENTO DA OPERAÇÃO"},
           Caso{teAutCteComplementar, "Autorizado CTe Complemetnar", "240130", "Autorizado CTe Complementar"},
           Caso{tePrestDesacordo, "Prestacao do Servico em Desacordo", "610110", "Prestação do Serviço em Desacordo"},
           Caso{teCTeAutorizado, "CT-e Autorizado", "000000", "CT-e Autorizado"},
           Caso{teRegistroPassagemMDFe, "", "510630", "Não Definido"},
           Caso{teNaoMapeado, "", "-99999", "Não Definido"},
           Caso{teCancVinculoPgto, "Cancelamento da vinculacao do pagamento", "110301",
                "Cancelamento da vinculacao do pagamento"},
       }) {
    SCOPED_TRACE(c.codigo);
    TInfEvento e;
    e.tpEvento = c.tipo;
    EXPECT_EQ(e.DescEvento(), c.desc);
    EXPECT_EQ(e.TipoEvento(), c.codigo);
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(c.tipo), c.impressa);
  }
}

// The setter ignores its argument and stores the fixed text, even when given an empty string;
// until it is called the field stays empty.
TEST(ModeloEvento, CondicoesDeUsoSaoSempreOTextoFixo) {
  for (const char* dado : {"", "qualquer outro texto"}) {
    TDetEvento d;
    EXPECT_EQ(d.xCondUso(), "");
    d.SetxCondUso(dado);
    // size() counts bytes, so one added space or accented letter breaks this check.
    EXPECT_EQ(d.xCondUso().size(), 572u);
    EXPECT_EQ(d.xCondUso().substr(0, 24), "A Carta de Correcao e di");
    EXPECT_NE(d.xCondUso().find("prestacao;II - a"), std::string::npos);
  }
}

TEST(ModeloEvento, ListasRecusamIndiceForaDosLimites) {
  TDetEvento d;
  auto& item = d.infCorrecao().New();
  EXPECT_EQ(item.nroItemAlterado, 0);
  EXPECT_EQ(item.grupoAlterado, "");
  EXPECT_EQ(d.infCorrecao().Count(), 1);
  // With one item, 0 is the only valid index; 1 checks the upper bound and -1 the lower.
  EXPECT_THROW((void)d.infCorrecao().Items(1), EArgumentOutOfRangeException);
  EXPECT_THROW((void)d.infCorrecao().Items(-1), EArgumentOutOfRangeException);
}

TEST(ModeloEvento, CorrecoesAtribuidasSaoCopiadas) {
  TDetEvento a;
  TDetEvento b;
  a.infCorrecao().New().campoAlterado = "natOp";
  b.infCorrecao().New();
  b.infCorrecao().New();
  // Assignment replaces the two items already in b, so the count becomes 1 and not 3.
  b.SetinfCorrecao(a.infCorrecao());
  ASSERT_EQ(b.infCorrecao().Count(), 1);
  EXPECT_EQ(b.infCorrecao()[0].campoAlterado, "natOp");
  EXPECT_NE(&b.infCorrecao()[0], &a.infCorrecao()[0]);
  // Assigning a list to itself must keep its item; clearing the target before copying would leave
  // it empty.
  b.SetinfCorrecao(b.infCorrecao());
  EXPECT_EQ(b.infCorrecao().Count(), 1);
}

}  // namespace
}  // namespace cte
