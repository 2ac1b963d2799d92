// Two stations of one office sending the same new CT-e at once: each a process
// of its own with its own database connection, against the local authority,
// with and without a slow reply, many runs. The number is authorised once; the
// row holds that authorisation's key and protocol and the CT-e its code; the
// file of the key is the processed document; the other station is told the
// CT-e is being sent, or was sent already. Nothing is read from a window's
// copy: the outcome is read from the database and the authority's record.
#include "EstacoesTransmissao.h"
#include "cte/management/core/TTravaCTe.h"

namespace {

using namespace ctetest;
using cte::gestao::TTravaCTe;

struct Corrida {
  const char* nome;
  // How long the authority holds its reply: the second station acts meanwhile.
  int esperaMs;
};

class MesmoCTeAoMesmoTempo : public EstacoesTransmissao, public ::testing::WithParamInterface<Corrida> {};

TEST_P(MesmoCTeAoMesmoTempo, UmaSoAutorizacaoRegistradaComOProcessado) {
  constexpr int kRodadas = 20;
  int ocupadas = 0;
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int numero = 3000 + rodada;
    const int c = CTeRodoviario(numero);
    const int pedidos = Pedidos("/ws/cte/recepcao");

    Estacao a = Abrir(c, GetParam().esperaMs);
    Estacao b = Abrir(c, GetParam().esperaMs);
    Largar(a);
    Largar(b);
    const Resultado ra = Concluir(a);
    const Resultado rb = Concluir(b);

    ASSERT_NE(ra.ok, rb.ok) << ra.mensagem << "\n--\n" << rb.mensagem;
    const Resultado& enviou = ra.ok ? ra : rb;
    const Resultado& outra = ra.ok ? rb : ra;
    EXPECT_EQ(enviou.mensagem, "Autorizado o uso do CT-e");
    const std::string ocupado = TTravaCTe::MensagemOcupado(numero, cte::gestao::TAtividadeCTe::Transmissao);
    const std::string enviado =
        "CT-e " + std::to_string(numero) + " já está \"Transmitida\" e não pode ser transmitido novamente.";
    EXPECT_TRUE(outra.mensagem == ocupado || outra.mensagem == enviado) << outra.mensagem;
    if (outra.mensagem == ocupado) ++ocupadas;

    // The authority: one request, one authorisation of the number.
    EXPECT_EQ(Pedidos("/ws/cte/recepcao"), pedidos + 1);
    const std::vector<Autorizacao> autorizadas = AutorizacoesDoNumero(numero);
    ASSERT_EQ(autorizadas.size(), 1u);

    // The database, read now: that key and protocol, and the key's code.
    const Linha l = Xml(c);
    EXPECT_EQ(l.linhas, 1);
    EXPECT_EQ(l.status, "Transmitida");
    EXPECT_EQ(l.chave, autorizadas[0].chave);
    EXPECT_EQ(l.protocolo, autorizadas[0].protocolo);
    EXPECT_EQ(Coluna(c, "cnf"), std::to_string(std::stoi(autorizadas[0].chave.substr(35, 8))));

    // The file: the authorised processed document, signed as sent.
    const fs::path arquivo = pastaXml / "CTe" / (autorizadas[0].chave + "-cte.xml");
    const std::string texto = Ler(arquivo);
    EXPECT_NE(texto.find("<cteProc"), std::string::npos) << texto.substr(0, 200);
    EXPECT_NE(texto.find("<nProt>" + autorizadas[0].protocolo + "</nProt>"), std::string::npos);
    EXPECT_EQ(ErrosSchema(arquivo.string(), "procCTe_v4.00.xsd"), "");
    EXPECT_EQ(ErrosAssinatura(arquivo.string()), "");
  }
  RecordProperty("recusadas_em_andamento", ocupadas);
  // The held reply keeps the first station sending while the second one asks.
  if (GetParam().esperaMs > 0) {
    EXPECT_GT(ocupadas, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Corridas, MesmoCTeAoMesmoTempo,
                         ::testing::Values(Corrida{"resposta_pronta", 0}, Corrida{"resposta_lenta", 400}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A station that holds the CT-e (a transmission under way) keeps every other
// station's operation on it out at once, whatever the operation.
TEST_F(EstacoesTransmissao, OperacaoDeOutraEstacaoRecusadaEnquantoUmaTransmite) {
  const int c = CTeRodoviario(4100);
  platform::db::Connection outraEstacao(database().params());
  const auto trava = std::make_unique<TTravaCTe>(outraEstacao, c, cte::gestao::TAtividadeCTe::Transmissao);
  ASSERT_TRUE(trava->Obtida());
  const std::string ocupado = TTravaCTe::MensagemOcupado(4100, cte::gestao::TAtividadeCTe::Transmissao);
  std::string msg;
  EXPECT_FALSE(Servico()->Transmitir(c, msg));
  EXPECT_EQ(msg, ocupado);
  EXPECT_FALSE(Servico()->Consultar(c, "", msg));
  EXPECT_EQ(msg, ocupado);
  EXPECT_FALSE(Servico()->Cancelar(c, "Frete lançado em duplicidade", msg));
  EXPECT_EQ(msg, ocupado);
  EXPECT_FALSE(Servico()->Inutilizar(c, "Numero pulado na emissao", msg));
  EXPECT_EQ(msg, ocupado);
  EXPECT_EQ(Pedidos("/ws/"), 0);
  EXPECT_FALSE(Xml(c).existe);
  EXPECT_EQ(Coluna(c, "cnf"), "") << "nothing drawn";

  // Its connection gone (a station that died), the lock goes with it.
  outraEstacao.Close();
  EsperarTravaLivre(c);
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  EXPECT_EQ(Xml(c).status, "Transmitida");
}

}  // namespace
