#pragma once
// Runs a command-line tool as a child process (no shell in between) and
// collects its output and exit code, for tests that check files with outside
// readers. Without Qt, so plain-C++ test programs can use it. The child runs
// in a process group of its own, so a tool that starts helpers of its own is
// stopped whole, by that group's id, when it is still running at the time-out.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace fxtest {

struct ResultadoComando {
  int codigo = -1;  // exit code; -1 when it did not start, was killed or timed out
  std::string saida;
  std::string erros;
};

inline ResultadoComando ExecutarComando(const std::vector<std::string>& argumentos, int segundos = 120) {
  ResultadoComando r;
  int saida[2], erros[2];
  if (pipe2(saida, O_CLOEXEC) != 0) return r;
  if (pipe2(erros, O_CLOEXEC) != 0) {
    close(saida[0]);
    close(saida[1]);
    return r;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, saida[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&fa, erros[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> copia = argumentos;
  std::vector<char*> argv;
  for (auto& a : copia) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&atributos, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &fa, &atributos, argv.data(), environ);
  posix_spawnattr_destroy(&atributos);
  posix_spawn_file_actions_destroy(&fa);
  close(saida[1]);
  close(erros[1]);
  if (rc != 0) {
    close(saida[0]);
    close(erros[0]);
    r.erros = argumentos[0] + " não iniciou";
    return r;
  }
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(segundos);
  pollfd fds[2] = {{saida[0], POLLIN, 0}, {erros[0], POLLIN, 0}};
  std::string* destino[2] = {&r.saida, &r.erros};
  int abertos = 2;
  bool expirou = false;
  while (abertos > 0) {
    const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    if (falta.count() <= 0) {
      expirou = true;
      break;
    }
    if (poll(fds, 2, static_cast<int>(falta.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      char buf[8192];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        destino[i]->append(buf, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --abertos;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0) close(f.fd);
  if (expirou) kill(-pid, SIGKILL);
  int estado = 0;
  waitpid(pid, &estado, 0);
  if (!expirou && WIFEXITED(estado)) r.codigo = WEXITSTATUS(estado);
  if (expirou) r.erros += "\n" + argumentos[0] + " passou de " + std::to_string(segundos) + " s";
  return r;
}

// Debian's interpreter: the test scripts' modules (lxml, openpyxl) are Debian
// packages, which another python3 first on the PATH would not see.
inline std::string Python3() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

}  // namespace fxtest
