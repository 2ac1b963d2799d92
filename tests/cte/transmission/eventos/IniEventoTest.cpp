// Events loaded from INI text.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "cte/transmission/TEventoCTe.h"

namespace cte {
namespace {

using namespace dfe;

// Two ways to have no events: no event section at all, or a first section whose key is the word
// FIM. Both count as success, and the batch number is still read.
TEST(IniEvento, SemEventosDaListaVaziaEVerdadeiro) {
  for (const char* texto : {"[EVENTO]\nidLote=3\n", "[EVENTO]\nidLote=3\n[EVENTO001]\nchCTe=FIM\n"}) {
    TEventoCTe w;
    // The item added here must disappear, because loading from INI replaces the list. Reading from
    // XML, by contrast, appends to it.
    w.Evento().New();
    EXPECT_TRUE(w.LerFromIni(texto));
    EXPECT_EQ(w.Evento().Count(), 0);
    EXPECT_EQ(w.idLote, 3);
  }
}

TEST(IniEvento, CancelamentoECartasDeCorrecao) {
  // The DETEVENTO sections carry no event number, so every correction letter in the text takes the
  // same ones: events 2 and 3 each get both corrections. EVENTO004 has an empty key and adds no
  // event, which leaves three.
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
  // The first event has no nSeqEvento key, and the value falls back to 1.
  EXPECT_EQ(c.nSeqEvento, 1);
  EXPECT_EQ(c.detEvento.nProt, "135250000012345");
  EXPECT_EQ(c.detEvento.xJust, "Frete lancado em duplicidade");
  EXPECT_FALSE(c.dhEvento.IsZero());
  // Index 0 is the cancellation; the two letters sit at 1 and 2.
  for (int i = 1; i <= 2; ++i) {
    const TInfEvento& e = w.Evento()[i].InfEvento;
    EXPECT_EQ(e.tpEvento, teCCe);
    ASSERT_EQ(e.detEvento.infCorrecao().Count(), 2);
    EXPECT_EQ(e.detEvento.infCorrecao()[1].nroItemAlterado, 2);
    // The INI gives no conditions of use, so the 572 bytes are the text supplied by the program.
    EXPECT_EQ(e.detEvento.xCondUso().size(), 572u);
  }
}

// The first GTV has neither sender nor recipient. It is kept, with its species, but reading stops
// there, so infGTV002 is not loaded even though it has a sender.
TEST(IniEvento, GTVSemRemetenteEncerraAsGTVsDoEvento) {
  // Nested sections join their numbers: infEspecie001001 is the first species of the first GTV,
  // and rem002 belongs to the second GTV.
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

// The list is emptied before the text is judged, so a caller loses the earlier events even when
// the load throws.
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
  // The hyphen stays in the transaction id, while the CNPJ below loses its punctuation.
  EXPECT_EQ(p.idTransacao, "TX-1");
  EXPECT_EQ(p.CNPJReceb, "11222333000181");
}

}  // namespace
}  // namespace cte

namespace cte {
namespace {

// Every whole-number key read at its field's limits and one past them; a
// value that does not fit raises, naming the key, never wraps to another.
TEST(IniEvento, InteirosNosLimitesEAlemDeles) {
  const std::string chave = "chCTe=35250311222333000181570010000012341123456780\n";
  // Builds one event section of the given type; extra goes straight after tpEvento, so plain keys
  // belong to the event and a bracketed name starts a new section.
  auto evento = [&](const std::string& tp, const std::string& extra) {
    return "[EVENTO001]\n" + chave + "tpEvento=" + tp + "\n" + extra;
  };
  // One key with its accepted range. The ini text holds a % where the value goes, and lido fetches
  // the field that the key ends up in.
  struct Caso {
    const char* chave;
    std::string ini;
    std::function<std::int64_t(const TEventoCTe&)> lido;
    std::int64_t minimo, maximo;
    std::string dica;  // part of the section named in the error
  };
  // The return type is spelled out because a lambda with a deduced type would return a copy of the
  // whole event.
  auto inf = [](const TEventoCTe& w) -> const TInfEvento& { return w.Evento()[0].InfEvento; };
  // The ranges differ by key. Most start at 0, but nPag starts at 1, so for that key 0 is already
  // an error. The section name in the last column must appear in the message, and for nested data
  // it is the inner section, such as [infGTV001].
  const Caso casos[] = {
      {"idLote", "[EVENTO]\nidLote=%\n", [](const TEventoCTe& w) { return w.idLote; }, 0, 999999999999999,
       "[EVENTO]"},
      {"cOrgao", evento("110111", "cOrgao=%\n"), [&](const TEventoCTe& w) { return inf(w).cOrgaoArmazenado(); }, 0,
       99, "[EVENTO001]"},
      {"nSeqEvento", evento("110111", "nSeqEvento=%\n"), [&](const TEventoCTe& w) { return inf(w).nSeqEvento; }, 0,
       999, "[EVENTO001]"},
      {"nroItemAlterado",
       evento("110110", "") + "[DETEVENTO001]\ngrupoAlterado=ide\ncampoAlterado=natOp\nnroItemAlterado=%\n",
       [&](const TEventoCTe& w) { return inf(w).detEvento.infCorrecao()[0].nroItemAlterado; }, 0, 99,
       "[DETEVENTO001]"},
      {"nDV", evento("110170", "") + "[infGTV001]\nnDoc=1\nnDV=%\n",
       [&](const TEventoCTe& w) { return inf(w).detEvento.infGTV[0].nDV; }, 0, 9, "[infGTV001]"},
      {"nTentativa", evento("110190", "nTentativa=%\n"),
       [&](const TEventoCTe& w) { return inf(w).detEvento.nTentativa; }, 0, 999, "[EVENTO001]"},
      {"nPag", evento("110300", "nPag=%\n"), [&](const TEventoCTe& w) { return inf(w).detEvento.pgto.nPag; }, 1, 990,
       "[EVENTO001]"},
  };
  // Takes the text by value, so the template keeps its % for the next round. A template without
  // one would make replace throw.
  auto com = [](std::string ini, const std::string& valor) { return ini.replace(ini.find('%'), 1, valor); };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    // Both ends of the range are inclusive and must come back unchanged.
    for (std::int64_t v : {c.minimo, c.maximo}) {
      TEventoCTe w;
      ASSERT_TRUE(w.LerFromIni(com(c.ini, std::to_string(v))));
      EXPECT_EQ(c.lido(w), v);
    }
    // One below, one above, and a number of twenty digits that does not fit in 64 bits. For nDV
    // the first two are -1 and 10. The last one shows that overflow while parsing gives the same
    // range error as a value that is merely too large.
    for (const std::string& fora :
         {std::to_string(c.minimo - 1), std::to_string(c.maximo + 1), std::string("99999999999999999999")}) {
      SCOPED_TRACE(fora);
      TEventoCTe w;
      // Stays empty when nothing is thrown, so the search below then fails and the accepted value
      // is reported.
      std::string erro;
      try {
        (void)w.LerFromIni(com(c.ini, fora));
      } catch (const std::exception& e) {
        erro = e.what();
      }
      EXPECT_NE(erro.find(std::string("Valor fora da faixa para ") + c.chave + " em " + c.dica), std::string::npos)
          << erro;
    }
    // Trailing letters must not be dropped: "12x" is refused as a whole and not read as 12, though
    // 12 would fit most of these keys. This message is compared in full and ends with the text as
    // given.
    TEventoCTe w;
    std::string erro;
    try {
      (void)w.LerFromIni(com(c.ini, "12x"));
    } catch (const std::exception& e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, std::string("Valor inteiro inválido para ") + c.chave + " em " + c.dica + ": 12x");
  }
}

// The number is far beyond the 32-bit range, about 4.29 billion at most, so it comes back intact
// only if parsing and storage are both wider.
TEST(IniEvento, LoteDeQuinzeDigitos) {
  TEventoCTe w;
  ASSERT_TRUE(w.LerFromIni("[EVENTO]\nidLote=123456789012345\n"));
  EXPECT_EQ(w.idLote, 123456789012345);
}

}  // namespace
}  // namespace cte
