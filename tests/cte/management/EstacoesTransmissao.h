#pragma once
// Stations of one office against the local authority: each a child process
// with its own database connection and its own CT-e service, let go on a
// signal, that sends one CT-e and hands back what its service said; and
// readers of what the authority and the database hold afterwards.
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <regex>

#include "ServicoComPeer.h"
#include "dfe/core/componente/DescargaEmDisco.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Connection.h"

namespace ctetest {

inline std::string Ler(const fs::path& p) {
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

  Estacao Abrir(int codcte, int esperaMs, const std::string& falha = "") {
    return AbrirAcao([=, this] {
      std::shared_ptr<cte::gestao::TvxCTe> servico = Servico(falha, "", esperaMs);
      return std::function<Resultado()>([servico, codcte] {
        std::string msg;
        const bool ok = servico->Transmitir(codcte, msg);
        return Resultado{ok, msg};
      });
    });
  }

  // One station of any action: `preparar` runs in the child on its own
  // connection before it waits to be let go (a service made, a window's
  // copy read), and the action it returns runs once let go.
  Estacao AbrirAcao(const std::function<std::function<Resultado()>()>& preparar) {
    // No save of this process may be in flight in the child's copy of it.
    dfe::TDescargaEmDisco::Instancia().Aguardar();
    LargarPreparadosAntesDoFork();
    int largada[2], retorno[2];
    if (::pipe(largada) != 0 || ::pipe(retorno) != 0) ADD_FAILURE() << "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child never returns into the test program, whatever fails.
      ::close(largada[1]);
      ::close(retorno[0]);
      std::string saida;
      try {
        platform::db::Connection propria(database().params());
        vx::TConexaoDAO::Define(&propria);
        const std::function<Resultado()> acao = preparar();
        char c = 0;
        if (::read(largada[0], &c, 1) != 1) ::_exit(2);
        const Resultado r = acao();
        saida = (r.ok ? "1" : "0") + r.mensagem;
      } catch (const std::exception& e) {
        saida = std::string("0exceção na estação: ") + e.what();
      } catch (...) {
        saida = "0exceção na estação";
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

  // Until a station other than this one holds the CT-e (its send has begun).
  void EsperarOutraEstacao(int codcte) {
    const std::string sql =
        "select count(*) from " + TravasDoCTe(codcte) + " and l.granted and l.pid <> pg_backend_pid()";
    for (int i = 0; i < 2400; ++i) {
      if (conn().ExecuteRaw(sql).field(0, 0).AsInt64() > 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "station A never took CT-e " << codcte;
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

}  // namespace ctetest
