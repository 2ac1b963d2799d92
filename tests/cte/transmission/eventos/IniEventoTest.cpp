// Events loaded from INI text.
#include <gtest/gtest.h>

#include "cte/transmission/TEventoCTe.h"

namespace cte {
namespace {

using namespace dfe;

TEST(IniEvento, SemEventosDaListaVaziaEVerdadeiro) {
  for (const char* texto : {"[EVENTO]\nidLote=3\n", "[EVENTO]\nidLote=3\n[EVENTO001]\nchCTe=FIM\n"}) {
    TEventoCTe w;
    w.Evento().New();
    EXPECT_TRUE(w.LerFromIni(texto));
    EXPECT_EQ(w.Evento().Count(), 0);
    EXPECT_EQ(w.idLote, 3);
  }
}

TEST(IniEvento, CancelamentoECartasDeCorrecao) {
  const std::string ini =
      "[EVENTO]\nidLote=9\n"
      "[EVENTO001]\nchCTe=35250311222333000181570010000012341123456780\ntpEvento=110111\nnProt=135250000012345\n"
      "xJust=Frete lancado em duplicidade\ndhEvento=10/03/2025 10:20:00\n"
      "[EVENTO002]\nchCTe=35250311222333000181570010000012341123456780\ntpEvento=110110\nnSeqEvento=2\n"
      "[EVENTO003]\nchCTe=35250311222333000181570010000012341123456780\ntpEvento=110110\nnSeqEvento=3\n"
      "[DETEVENTO001]\ngrupoAlterado=ide\ncampoAlterado=natOp\nvalorAlterado=PRESTACAO\n"
      "[DETEVENTO002]\ngrupoAlterado=infQ\ncampoAlterado=qCarga\nvalorAlterado=10\nnroItemAlterado=2\n"
      "[EVENTO004]\nchCTe=\n";
  TEventoCTe w;
  ASSERT_TRUE(w.LerFromIni(ini));
  ASSERT_EQ(w.Evento().Count(), 3);
  const TInfEvento& c = w.Evento()[0].InfEvento;
  EXPECT_EQ(c.tpEvento, teCancelamento);
  EXPECT_EQ(c.nSeqEvento, 1);
  EXPECT_EQ(c.detEvento.nProt, "135250000012345");
  EXPECT_EQ(c.detEvento.xJust, "Frete lancado em duplicidade");
  EXPECT_FALSE(c.dhEvento.IsZero());
  for (int i = 1; i <= 2; ++i) {
    const TInfEvento& e = w.Evento()[i].InfEvento;
    EXPECT_EQ(e.tpEvento, teCCe);
    ASSERT_EQ(e.detEvento.infCorrecao().Count(), 2);
    EXPECT_EQ(e.detEvento.infCorrecao()[1].nroItemAlterado, 2);
    EXPECT_EQ(e.detEvento.xCondUso().size(), 572u);
  }
}

TEST(IniEvento, GTVSemRemetenteEncerraAsGTVsDoEvento) {
  const std::string ini =
      "[EVENTO001]\nchCTe=35250311222333000181570010000012341123456780\ntpEvento=110170\n"
      "[infGTV001]\nnDoc=00000000000000012345\nid=ABCDEFGHIJ0123456789\nqCarga=3.5\n"
      "[infEspecie001001]\ntpEspecie=2\nvEspecie=5000\n"
      "[infGTV002]\nnDoc=00000000000000099999\n"
      "[rem002]\nCNPJCPF=11222333000181\n";
  TEventoCTe w;
  ASSERT_TRUE(w.LerFromIni(ini));
  const TDetEvento& d = w.Evento()[0].InfEvento.detEvento;
  ASSERT_EQ(d.infGTV.Count(), 1);
  EXPECT_EQ(d.infGTV[0].infEspecie.Count(), 1);
  EXPECT_EQ(d.infGTV[0].infEspecie[0].tpEspecie, teCheque);
  EXPECT_EQ(d.infGTV[0].qCarga, vx::Currency::FromDouble(3.5));
  EXPECT_EQ(d.infGTV[0].rem.CNPJCPF, "");
  EXPECT_EQ(d.infGTV[0].dest.CNPJCPF, "");
}

TEST(IniEvento, TextoQueNaoEIniFalhaComAListaVazia) {
  TEventoCTe w;
  w.Evento().New();
  EXPECT_ANY_THROW(w.LerFromIni("isto nao e um INI nem um arquivo"));
  EXPECT_EQ(w.Evento().Count(), 0);
}

TEST(IniEvento, PagamentoTemSoLetrasEDigitos) {
  TEventoCTe w;
  ASSERT_TRUE(w.LerFromIni("[EVENTO001]\nchCTe=35250311222333000181570010000012341123456780\ntpEvento=110300\n"
                           "nPag=2\nidTransacao=TX-1\ntpMeioPgto=17\nCNPJReceb=11.222.333/0001-81\n"));
  const Tpgto& p = w.Evento()[0].InfEvento.detEvento.pgto;
  EXPECT_EQ(p.nPag, 2);
  EXPECT_EQ(p.idTransacao, "TX-1");
  EXPECT_EQ(p.CNPJReceb, "11222333000181");
}

}  // namespace
}  // namespace cte
