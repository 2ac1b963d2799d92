#pragma once
// Stations of one office against the local authority: each a child process
// with its own database connection and its own CT-e service, let go on a
// signal, that sends one CT-e and hands back what its service said; and
// readers of what the authority and the database hold afterwards.
#include <fstream>
#include <memory>
#include <regex>

#include "EstacaoFilha.h"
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
  using Estacao = std::unique_ptr<fxtest::EstacaoFilha>;

  Estacao Abrir(int codcte, int esperaMs, const std::string& falha = "") {
    // No save of this process may be in flight in the child's copy of it.
    dfe::TDescargaEmDisco::Instancia().Aguardar();
    return std::make_unique<fxtest::EstacaoFilha>([this, codcte, esperaMs, falha]() -> fxtest::EstacaoFilha::Trabalho {
      // Never freed: the child ends with _exit.
      auto* propria = new platform::db::Connection(database().params());
      vx::TConexaoDAO::Define(propria);
      std::shared_ptr<cte::gestao::TvxCTe> servico = Servico(falha, "", esperaMs);
      return [servico, codcte] {
        std::string msg;
        const bool ok = servico->Transmitir(codcte, msg);
        return (ok ? "1" : "0") + msg;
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
