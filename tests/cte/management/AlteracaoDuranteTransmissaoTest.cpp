// A CT-e that one station sends while another deletes or edits it: station A
// a process of its own sending against the local authority (which holds its
// reply while the other acts), station B this process on its own connection,
// many runs. B's delete or save, confirmed while A waits for the reply or after
// it, is refused and changes nothing: A's authorisation is recorded, the row
// keeps its values, and the number is never given to another CT-e. A duplicate
// refusal naming another document's key records nothing on the CT-e. Every
// outcome is read from the database, under no window's copy.
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "EstacoesTransmissao.h"
#include "cte/management/boleto/TExclusaoCTe.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TNumeracaoCTe.h"
#include "cte/management/core/TTravaCTe.h"

namespace {

using namespace ctetest;
using cte::gestao::EvxCTe;
using cte::gestao::TAlteracaoCTe;
using cte::gestao::TCancelamentoFinanceiroCTe;
using cte::gestao::TExclusaoCTe;
using cte::gestao::TNumeracaoCTe;
using cte::gestao::TTravaCTe;
using cte::gestao::TvxCTe;

constexpr int kRodadas = 5;

class AlteracaoDuranteTransmissao : public EstacoesTransmissao {
 protected:
  // B's delete, with what was open when it asked; the refusal's text, or "" when deleted.
  std::string Excluir(int codcte) {
    try {
      TExclusaoCTe::Excluir(conn(), codcte, TCancelamentoFinanceiroCTe::Abertos(conn(), codcte), nullptr);
      return "";
    } catch (const EvxCTe& e) {
      return e.what();
    }
  }

  // B's save of an edit window's total: the row written only under the CT-e's
  // lock with its status read there, as the entry form saves. The refusal, or "".
  std::string GravarTotal(int codcte, const std::string& total) {
    const TAlteracaoCTe alteracao(conn(), codcte, TAlteracaoCTe::TTipo::Alteracao);
    if (!alteracao.Permitida()) return alteracao.Motivo();
    conn().ExecuteRaw("update cte set valortotal = " + total + ", valorreceber = " + total +
                      " where codcte = " + std::to_string(codcte));
    return "";
  }
};

class DuranteTransmissao : public AlteracaoDuranteTransmissao, public ::testing::WithParamInterface<Momento> {
 protected:
  // A sends the CT-e while B runs `acao` (during A's wait or after it): A's
  // result, and what B was told. During the wait the authority holds its
  // reply until B is done, so nothing races B's work against a time.
  std::pair<Resultado, std::string> Enviando(int codcte, const std::function<std::string()>& acao) {
    return DuranteOuDepois(GetParam().duranteAResposta, codcte, acao);
  }
  // What B is told: A holds the CT-e, or A has sent it.
  std::string Recusa(int numero, TAlteracaoCTe::TTipo tipo) const {
    return GetParam().duranteAResposta ? TTravaCTe::MensagemOcupado(numero, cte::gestao::TAtividadeCTe::Transmissao)
                                       : TAlteracaoCTe::MensagemTransmitido(numero, tipo);
  }
};

TEST_P(DuranteTransmissao, ExclusaoRecusadaEAAutorizacaoGravada) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int numero = 5000 + rodada;
    const int c = CTeRodoviario(numero);
    // B opened its delete before A began: nothing stopped it then.
    ASSERT_TRUE(TAlteracaoCTe(conn(), c, TAlteracaoCTe::TTipo::Exclusao).Permitida());

    const auto [ra, recusa] = Enviando(c, [&] { return Excluir(c); });
    ASSERT_TRUE(ra.ok) << ra.mensagem;
    EXPECT_EQ(ra.mensagem, "Autorizado o uso do CT-e");
    EXPECT_EQ(recusa, Recusa(numero, TAlteracaoCTe::TTipo::Exclusao));
    // The row, its cargo and A's authorisation are all there.
    EXPECT_EQ(Contar("select count(*) from cte where codcte = " + std::to_string(c)), 1);
    EXPECT_EQ(Contar("select count(*) from qtdcargacet where codcte = " + std::to_string(c)), 1);
    const std::vector<Autorizacao> autorizadas = AutorizacoesDoNumero(numero);
    ASSERT_EQ(autorizadas.size(), 1u);
    const Linha l = Xml(c);
    EXPECT_EQ(l.status, "Transmitida");
    EXPECT_EQ(l.chave, autorizadas[0].chave);
    EXPECT_EQ(l.protocolo, autorizadas[0].protocolo);
  }
}

TEST_P(DuranteTransmissao, EdicaoRecusadaEOsValoresSaoOsAutorizados) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int numero = 6000 + rodada;
    const int c = CTeRodoviario(numero);
    // B's edit window opened before A began.
    ASSERT_TRUE(TAlteracaoCTe(conn(), c, TAlteracaoCTe::TTipo::Alteracao).Permitida());

    const auto [ra, recusa] = Enviando(c, [&] { return GravarTotal(c, "2222.22"); });
    ASSERT_TRUE(ra.ok) << ra.mensagem;
    EXPECT_EQ(recusa, Recusa(numero, TAlteracaoCTe::TTipo::Alteracao));
    EXPECT_EQ(Coluna(c, "valortotal"), "1500");
    const Linha l = Xml(c);
    EXPECT_EQ(l.status, "Transmitida");
    EXPECT_NE(Ler(pastaXml / "CTe" / (l.chave + "-cte.xml")).find("<vTPrest>1500.00</vTPrest>"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Momentos, DuranteTransmissao,
                         ::testing::Values(Momento{"confirmada_durante_a_resposta", true},
                                           Momento{"confirmada_depois_da_resposta", false}),
                         [](const auto& i) { return std::string(i.param.nome); });

// After a refused delete the next CT-e of the series takes the next number;
// a number whose request left is not given again even when its CT-e goes.
TEST_F(AlteracaoDuranteTransmissao, ProximoCTeNuncaReutilizaNumeroEnviado) {
  const int c = CTeRodoviario(7000);
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  EXPECT_EQ(Excluir(c), TAlteracaoCTe::MensagemTransmitido(7000, TAlteracaoCTe::TTipo::Exclusao));
  const int32_t proximo = TNumeracaoCTe::NumerarEGravar(conn(), codSerie57, 0, [&](int32_t n) {
    conn().Execute("insert into cte (codmodeloserie, numerocte) values (:s, :n)",
                   {{"s", platform::db::Value(codSerie57)}, {"n", platform::db::Value(n)}});
  });
  EXPECT_EQ(proximo, 7001);

  // A request that never reached the authority (it says so when asked) leaves
  // the CT-e free, and deletable; its number, which went out, is not reused.
  const int recusado = CTeRodoviario(7002);
  (void)Servico("fault-antes")->Transmitir(recusado, msg);
  ASSERT_FALSE(Xml(recusado).existe) << msg;
  EXPECT_EQ(Excluir(recusado), "");
  EXPECT_EQ(TNumeracaoCTe::UltimoNumero(conn(), codSerie57), 7002);
}

// A duplicate refusal naming the key of another document of the number (the
// row of the authorised one lost): nothing of it is recorded on this CT-e, and
// the clerk is told which key the authority holds.
TEST_F(AlteracaoDuranteTransmissao, DuplicidadeDeOutroDocumentoNadaGrava) {
  const int autorizado = CTeRodoviario(7100);
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(autorizado, msg)) << msg;
  const Linha outra = Xml(autorizado);
  conn().ExecuteRaw("delete from xmlcte; delete from qtdcargacet; delete from cte; delete from ctenumeroenviado");

  const int c = NovoCTe({{"numerocte", "7100"}, {"valortotal", "2222.22"}, {"valorreceber", "2222.22"}});
  Quantidade(c);
  EXPECT_FALSE(Servico()->Transmitir(c, msg));
  EXPECT_NE(msg.find("[chCTe: " + outra.chave), std::string::npos) << msg;
  EXPECT_NE(msg.find(TvxCTe::MensagemOutroDocumento(7100, outra.chave)), std::string::npos) << msg;
  EXPECT_FALSE(Xml(c).existe);
  EXPECT_NE(Coluna(c, "cnf"), std::to_string(std::stoi(outra.chave.substr(35, 8))));
  EXPECT_EQ(Coluna(c, "valortotal"), "2222.22");
  EXPECT_EQ(Pedidos("/ws/cte/consulta"), 0);
}

}  // namespace
