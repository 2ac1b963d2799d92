#include "app/shell/TProcesso.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace app {
namespace {

constexpr std::size_t kSaidaMaxima = 1 << 20;

struct Acoes {
  posix_spawn_file_actions_t a;
  Acoes() { posix_spawn_file_actions_init(&a); }
  ~Acoes() { posix_spawn_file_actions_destroy(&a); }
};

std::vector<std::string> Ambiente(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string s(*e);
    const auto eq = s.find('=');
    if (eq != std::string::npos && extra.count(s.substr(0, eq)) > 0) continue;
    env.push_back(s);
  }
  for (const auto& [k, v] : extra) env.push_back(k + "=" + v);
  return env;
}

std::vector<char*> Ponteiros(std::vector<std::string>& textos) {
  std::vector<char*> p;
  for (auto& t : textos) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// The programs Iniciar started and not yet reaped, by process number.
struct Iniciado {
  std::string programa;
  TDescritorProcesso descritor;
};
std::mutex g_iniciadosMutex;
std::map<pid_t, Iniciado> g_iniciados;

}  // namespace

TProcesso::Resultado TProcesso::Executar(const std::string& programa, const std::vector<std::string>& argumentos,
                                         const std::map<std::string, std::string>& ambiente) {
  Resultado r;
  int tubo[2];
  if (pipe2(tubo, O_CLOEXEC) != 0) {
    r.erro = std::strerror(errno);
    return r;
  }
  Acoes acoes;
  posix_spawn_file_actions_adddup2(&acoes.a, tubo[1], 1);
  posix_spawn_file_actions_adddup2(&acoes.a, tubo[1], 2);
  posix_spawn_file_actions_addopen(&acoes.a, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> args{programa};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  auto argv = Ponteiros(args);
  auto envTextos = Ambiente(ambiente);
  auto envp = Ponteiros(envTextos);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, programa.c_str(), &acoes.a, nullptr, argv.data(), envp.data());
  close(tubo[1]);
  if (err != 0) {
    close(tubo[0]);
    r.erro = programa + ": " + std::strerror(err);
    return r;
  }
  r.iniciado = true;
  char buf[4096];
  for (;;) {
    const ssize_t n = read(tubo[0], buf, sizeof buf);
    if (n > 0) {
      if (r.saida.size() < kSaidaMaxima) r.saida.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  close(tubo[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  r.codigoSaida = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool TProcesso::Iniciar(const std::string& programa, const std::vector<std::string>& argumentos) {
  std::vector<std::string> args{programa};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  auto argv = Ponteiros(args);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);  // lives on after the program
  pid_t pid = 0;
  const int err = posix_spawn(&pid, programa.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (err != 0) return false;
  // Held while it runs (it cannot be reaped before the thread below exists), so
  // that it can be ended later by its own descriptor.
  if (auto d = TDescritorProcesso::Abrir(pid)) {
    std::lock_guard l(g_iniciadosMutex);
    g_iniciados.emplace(pid, Iniciado{programa, std::move(*d)});
  }
  // Reaped when it ends, so it never lingers as a zombie of this program.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::lock_guard l(g_iniciadosMutex);
    g_iniciados.erase(pid);
  }).detach();
  return true;
}

std::vector<TDescritorProcesso> TProcesso::Iniciados(const std::string& programa) {
  std::vector<TDescritorProcesso> r;
  std::lock_guard l(g_iniciadosMutex);
  for (const auto& [pid, i] : g_iniciados)
    if (i.programa == programa && i.descritor.Vivo())
      if (auto d = i.descritor.Duplicar()) r.push_back(std::move(*d));
  return r;
}

}  // namespace app
