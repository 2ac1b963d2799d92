// Two stations of one office sending the same new CT-e at once: each a process
// of its own with its own database connection, against the local authority,
// with and without a slow reply, many runs. The number is authorised once; the
// row holds that authorisation's key and protocol and the CT-e its code; the
// file of the key is the processed document; the other station is told the
// CT-e is being sent, or was sent already. Nothing is read from a window's
// copy: the outcome is read from the database and the authority's record.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "ServicoComPeer.h"
#include "cte/management/core/TTravaCTe.h"
#include "dfe/core/componente/DescargaEmDisco.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Connection.h"

namespace {

using namespace ctetest;
using cte::gestao::TTravaCTe;

std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What one station's "Transmitir" returned.
struct Resultado {
  bool ok = false;
  std::string mensagem;
};

// An authorisation the peer recorded.
struct Autorizacao {
  std::string chave, protocolo;
};

class EstacoesTransmissao : public ServicoComPeer {
 protected:
  // One station: a child process that opens its own connection and its own
  // service, waits to be let go, sends the CT-e, and writes back what its
  // service said.
  struct Estacao {
    pid_t pid = -1;
    int largada = -1;
    int retorno = -1;
  };

  Estacao Abrir(int codcte, int esperaMs) {
    // No save of this process may be in flight in the child's copy of it.
    dfe::TDescargaEmDisco::Instancia().Aguardar();
    int largada[2], retorno[2];
    if (::pipe(largada) != 0 || ::pipe(retorno) != 0) ADD_FAILURE() << "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(largada[1]);
      ::close(retorno[0]);
      std::string saida;
      try {
        platform::db::Connection propria(database().params());
        vx::TConexaoDAO::Define(&propria);
        auto servico = Servico("", "", esperaMs);
        char c = 0;
        if (::read(largada[0], &c, 1) != 1) ::_exit(2);
        std::string msg;
        const bool ok = servico->Transmitir(codcte, msg);
        saida = (ok ? "1" : "0") + msg;
      } catch (const std::exception& e) {
        saida = std::string("0exceção na estação: ") + e.what();
      }
      for (size_t feito = 0; feito < saida.size();) {
        const ssize_t n = ::write(retorno[1], saida.data() + feito, saida.size() - feito);
        if (n <= 0) break;
        feito += static_cast<size_t>(n);
      }
      ::_exit(0);
    }
    ::close(largada[0]);
    ::close(retorno[1]);
    return {pid, largada[1], retorno[0]};
  }

  static void Largar(Estacao& e) {
    if (::write(e.largada, "x", 1) != 1) ADD_FAILURE() << "station not let go";
    ::close(e.largada);
  }

  static Resultado Concluir(Estacao& e) {
    std::string saida;
    char bloco[4096];
    for (ssize_t n; (n = ::read(e.retorno, bloco, sizeof bloco)) > 0;) saida.append(bloco, static_cast<size_t>(n));
    ::close(e.retorno);
    int estado = 0;
    ::waitpid(e.pid, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "station ended badly";
    if (saida.empty()) return {false, "(sem resposta da estação)"};
    return {saida[0] == '1', saida.substr(1)};
  }

  // The authorisations the peer recorded for that CT-e number.
  std::vector<Autorizacao> AutorizacoesDoNumero(int numero) {
    char n[16];
    std::snprintf(n, sizeof n, "%09d", numero);
    std::vector<Autorizacao> r;
    const std::string registro = peer->Autorizados();
    static const std::regex linha(R"re("chave": "(\d{44})".*"nProt": "(\d+)")re");
    for (std::sregex_iterator i(registro.begin(), registro.end(), linha), fim; i != fim; ++i)
      if ((*i)[1].str().substr(25, 9) == n) r.push_back({(*i)[1].str(), (*i)[2].str()});
    return r;
  }

  std::string Coluna(int codcte, const std::string& coluna) {
    return conn()
        .ExecuteRaw("select coalesce(" + coluna + "::text, '') from cte where codcte = " + std::to_string(codcte))
        .field(0, 0)
        .AsText();
  }
};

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
    const std::string ocupado = TTravaCTe::MensagemOcupado(numero);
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
  if (GetParam().esperaMs > 0) EXPECT_GT(ocupadas, 0);
}

INSTANTIATE_TEST_SUITE_P(Corridas, MesmoCTeAoMesmoTempo,
                         ::testing::Values(Corrida{"resposta_pronta", 0}, Corrida{"resposta_lenta", 400}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A station that holds the CT-e (a transmission under way) keeps every other
// station's operation on it out at once, whatever the operation.
TEST_F(EstacoesTransmissao, OperacaoDeOutraEstacaoRecusadaEnquantoUmaTransmite) {
  const int c = CTeRodoviario(4100);
  platform::db::Connection outraEstacao(database().params());
  const auto trava = std::make_unique<TTravaCTe>(outraEstacao, c);
  ASSERT_TRUE(trava->Obtida());
  const std::string ocupado = TTravaCTe::MensagemOcupado(4100);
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
