#pragma once
// A station of the office as a child process of the test: it prepares what it
// works with (its own database connection, its own service), waits to be let
// go, runs its work and hands back a text; on the way it may send notices
// (one line each) that the test waits for, such as a window's "Aguardando
// outra estação…", to fix the order of events without racing a clock. The
// child never returns into the test program, whatever fails: it ends with
// _exit, so nothing of the parent (its connections above all) is closed by it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace fxtest {

class EstacaoFilha {
 public:
  using Trabalho = std::function<std::string()>;
  // `preparar` runs in the child at once and gives the work to run once let go.
  explicit EstacaoFilha(const std::function<Trabalho()>& preparar) {
    int largada[2], retorno[2], avisos[2];
    if (::pipe(largada) != 0 || ::pipe(retorno) != 0 || ::pipe(avisos) != 0) ADD_FAILURE() << "pipe";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(largada[1]);
      ::close(retorno[0]);
      ::close(avisos[0]);
      avisosFilha_ = avisos[1];
      Atual() = this;
      std::string saida;
      try {
        Trabalho trabalho = preparar();
        char c = 0;
        if (::read(largada[0], &c, 1) != 1) ::_exit(2);
        saida = trabalho();
      } catch (const std::exception& e) {
        saida = std::string("exceção na estação: ") + e.what();
      } catch (...) {
        saida = "exceção na estação";
      }
      Escrever(retorno[1], saida);
      ::_exit(0);
    }
    ::close(largada[0]);
    ::close(retorno[1]);
    ::close(avisos[1]);
    largada_ = largada[1];
    retorno_ = retorno[0];
    avisos_ = avisos[0];
  }
  // A station a failed test left behind is killed: it may wait for a lock
  // the test holds until after this.
  ~EstacaoFilha() {
    if (largada_ >= 0) ::close(largada_);
    if (retorno_ >= 0) ::close(retorno_);
    if (avisos_ >= 0) ::close(avisos_);
    (void)Matar();
  }
  EstacaoFilha(const EstacaoFilha&) = delete;
  EstacaoFilha& operator=(const EstacaoFilha&) = delete;

  [[nodiscard]] pid_t pid() const { return pid_; }

  void Largar() {
    if (::write(largada_, "x", 1) != 1) ADD_FAILURE() << "station not let go";
    ::close(largada_);
    largada_ = -1;
  }

  // Waits (at most two minutes) for the child's next notice; its text, or ""
  // (a failure) when none came.
  std::string EsperarAviso() {
    std::string linha;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < limite) {
      pollfd p{avisos_, POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char c = 0;
      if (::read(avisos_, &c, 1) != 1) break;
      if (c == '\n') return linha;
      linha += c;
    }
    ADD_FAILURE() << "the station gave no notice";
    return linha;
  }

  // Kills the child at once, as a station that stops dead, and waits for its
  // end; its wait status (0 when it had ended already).
  int Matar() {
    int estado = 0;
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &estado, 0);
      pid_ = -1;
    }
    return estado;
  }

  // Waits for the child's end; the text its work handed back.
  std::string Concluir() {
    if (largada_ >= 0) Largar();
    std::string saida;
    char bloco[4096];
    for (ssize_t n; (n = ::read(retorno_, bloco, sizeof bloco)) > 0;) saida.append(bloco, static_cast<size_t>(n));
    ::close(retorno_);
    retorno_ = -1;
    int estado = 0;
    ::waitpid(pid_, &estado, 0);
    pid_ = -1;
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "station ended badly";
    return saida;
  }

  // In the child: sends a notice to the test (nothing in the test's own process).
  static void Avisar(const std::string& texto) {
    if (Atual() != nullptr) Escrever(Atual()->avisosFilha_, texto + "\n");
  }

 private:
  static EstacaoFilha*& Atual() {
    static EstacaoFilha* atual = nullptr;
    return atual;
  }
  static void Escrever(int fd, const std::string& s) {
    for (size_t feito = 0; feito < s.size();) {
      const ssize_t n = ::write(fd, s.data() + feito, s.size() - feito);
      if (n <= 0) break;
      feito += static_cast<size_t>(n);
    }
  }

  pid_t pid_ = -1;
  int largada_ = -1, retorno_ = -1, avisos_ = -1, avisosFilha_ = -1;
};

}  // namespace fxtest
