#pragma once
// A cable pulled between a station and the database server, both on the
// loopback: every packet of one TCP connection is dropped, both ways, by a
// firewall table of this object's own (nftables) until it is destroyed or
// Religar() is called, so neither end sees a close or a reset. Changing the
// firewall needs root; Impedimento() tells a test why it cannot cut here. A
// table that a killed test process left behind is removed by the next cut made.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <regex>
#include <stdexcept>
#include <string>

#include "Comando.h"

namespace fxtest {

class CorteDeConexao {
 public:
  // Why no connection can be cut on this machine; empty when one can.
  static std::string Impedimento() {
    if (::geteuid() != 0) return "cortar uma conexão exige root (nftables)";
    if (ExecutarComando({"nft", "--version"}, 60).codigo != 0)
      return "nft não encontrado (scripts/install-deps instala nftables)";
    return {};
  }

  // Cuts the connection between 127.0.0.1:portaLocal and 127.0.0.1:portaServidor.
  // Throws std::runtime_error with nft's words when the firewall refuses.
  CorteDeConexao(int portaLocal, int portaServidor) : tabela_(NovoNome()) {
    RemoverSobras();
    const std::string ida = "ip saddr 127.0.0.1 ip daddr 127.0.0.1 tcp sport " + std::to_string(portaLocal) +
                            " tcp dport " + std::to_string(portaServidor);
    const std::string volta = "ip saddr 127.0.0.1 ip daddr 127.0.0.1 tcp sport " + std::to_string(portaServidor) +
                              " tcp dport " + std::to_string(portaLocal);
    // Table, chain and both rules in one command: the firewall takes all or nothing.
    const ResultadoComando r = ExecutarComando(
        {"nft", "table inet " + tabela_ + " { chain saida { type filter hook output priority 0; policy accept; " +
                    "oifname \"lo\" " + ida + " counter drop comment \"ida\"; " + "oifname \"lo\" " + volta +
                    " counter drop comment \"volta\"; }; }"},
        60);
    if (r.codigo != 0) throw std::runtime_error("nft não cortou a conexão: " + r.erros);
    ligado_ = false;
  }
  ~CorteDeConexao() { Religar(); }
  CorteDeConexao(const CorteDeConexao&) = delete;
  CorteDeConexao& operator=(const CorteDeConexao&) = delete;

  // Lets the packets through again; once, from any thread.
  void Religar() {
    if (!ligado_.exchange(true)) (void)ExecutarComando({"nft", "delete", "table", "inet", tabela_}, 60);
  }

  // Packets dropped so far going to the server (ida) and coming from it (volta);
  // -1 when the firewall cannot tell.
  struct Descartados {
    long ida = -1, volta = -1;
  };
  [[nodiscard]] Descartados Contagem() const {
    Descartados d;
    const ResultadoComando r = ExecutarComando({"nft", "list", "table", "inet", tabela_}, 60);
    static const std::regex regra(R"re(counter packets (\d+) bytes \d+ drop comment "(ida|volta)")re");
    for (std::sregex_iterator i(r.saida.begin(), r.saida.end(), regra), fim; i != fim; ++i)
      ((*i)[2] == "ida" ? d.ida : d.volta) = std::stol((*i)[1].str());
    return d;
  }

 private:
  static constexpr const char* kPrefixo = "fx_corte_";

  static std::string NovoNome() {
    static std::atomic<int> seguinte{1};
    return kPrefixo + std::to_string(::getpid()) + "_" + std::to_string(seguinte++);
  }

  // Tables of test processes that no longer exist: a killed run cannot remove its own.
  static void RemoverSobras() {
    const ResultadoComando r = ExecutarComando({"nft", "list", "tables", "inet"}, 60);
    static const std::regex linha(std::string(R"re(table inet ()re") + kPrefixo + R"re((\d+)_\d+))re");
    for (std::sregex_iterator i(r.saida.begin(), r.saida.end(), linha), fim; i != fim; ++i) {
      const pid_t dono = static_cast<pid_t>(std::stol((*i)[2].str()));
      if (::kill(dono, 0) != 0 && errno == ESRCH)
        (void)ExecutarComando({"nft", "delete", "table", "inet", (*i)[1].str()}, 60);
    }
  }

  std::string tabela_;
  std::atomic<bool> ligado_{true};
};

}  // namespace fxtest
