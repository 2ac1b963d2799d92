#pragma once
// Stations of one office against the local authority: each a child process
// with its own database connection and its own CT-e service, let go on a
// signal, that sends one CT-e and hands back what its service said; and
// readers of what the authority and the database hold afterwards.
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <utility>

#include "EstacaoFilha.h"
#include "ServicoComPeer.h"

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

// When station B acts: while A waits for the authority's reply, or once A is done.
struct Momento {
  const char* nome;
  bool duranteAResposta;
};

class EstacoesTransmissao : public ServicoComPeer {
 protected:
  // One station: a child process that opens its own connection and its own
  // service, waits to be let go, sends the CT-e, and writes back what its
  // service said.
  using Estacao = std::unique_ptr<fxtest::EstacaoFilha>;

  // What a station does with the CT-e on its own service (Transmitir when unset).
  using Operacao = std::function<bool(cte::gestao::TvxCTe&, int codcte, std::string& mensagem)>;

  Estacao Abrir(int codcte, int esperaMs, const std::string& falha = "", const Operacao& operacao = nullptr) {
    return AbrirAcao([=, this] {
      std::shared_ptr<cte::gestao::TvxCTe> servico = Servico(falha, "", esperaMs);
      return std::function<Resultado()>([servico, codcte, operacao] {
        std::string msg;
        const bool ok = operacao ? operacao(*servico, codcte, msg) : servico->Transmitir(codcte, msg);
        return Resultado{ok, msg};
      });
    });
  }

  // One station of any action: `preparar` runs in the child on its own
  // connection before it waits to be let go (a service made, a window's
  // copy read), and the action it returns runs once let go.
  Estacao AbrirAcao(const std::function<std::function<Resultado()>()>& preparar) {
    return EstacaoPropria([preparar]() -> fxtest::EstacaoFilha::Trabalho {
      std::function<Resultado()> acao = preparar();
      return [acao] {
        const Resultado r = acao();
        return (r.ok ? "1" : "0") + r.mensagem;
      };
    });
  }

  static void Largar(Estacao& e) { e->Largar(); }

  static Resultado Concluir(Estacao& e) {
    const std::string saida = e->Concluir();
    if (saida.empty()) return {false, "(sem resposta da estação)"};
    if (saida[0] != '0' && saida[0] != '1') return {false, saida};
    return {saida[0] == '1', saida.substr(1)};
  }

  // Until a station other than this one holds the CT-e (A's request has begun).
  void EsperarOutraEstacao(int codcte) {
    const std::string sql = "select count(*) from " + TravasDoCTe(codcte) + " and l.granted and l.pid <> pg_backend_pid()";
    for (int i = 0; i < 2400; ++i) {
      if (conn().ExecuteRaw(sql).field(0, 0).AsInt64() > 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "station A never took CT-e " << codcte;
  }

  // Station A (a child process) runs `operacao` on the CT-e (a transmission
  // when unset) while this station runs `acao`: during A's wait for the
  // authority's reply (the authority holds it until `acao` is done, so nothing
  // races a time), or once A is done. A's result and what `acao` returned.
  std::pair<Resultado, std::string> DuranteOuDepois(bool durante, int codcte, const std::function<std::string()>& acao,
                                                    const Operacao& operacao = nullptr) {
    if (durante) peer->Reter();
    Estacao a = Abrir(codcte, 0, durante ? "segurar" : "", operacao);
    Largar(a);
    std::string resposta;
    if (durante) {
      EsperarOutraEstacao(codcte);
      resposta = acao();
      peer->Liberar();
    }
    const Resultado ra = Concluir(a);
    if (!durante) resposta = acao();
    return {ra, resposta};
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

  // The first column of the first row as a number (a count).
  int64_t Contar(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt64(); }

  std::string Coluna(int codcte, const std::string& coluna) {
    return conn()
        .ExecuteRaw("select coalesce(" + coluna + "::text, '') from cte where codcte = " + std::to_string(codcte))
        .field(0, 0)
        .AsText();
  }
};

}  // namespace ctetest
