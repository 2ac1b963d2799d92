#include "app/shell/TProcesso.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

bool Retida(const std::string& nome) {
  for (const char* v : TProcesso::kVariaveisRetidas)
    if (nome == v) return true;
  return false;
}

std::vector<std::string> Ambiente(const std::map<std::string, std::string>& extra = {}) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string s(*e);
    const auto eq = s.find('=');
    if (eq == std::string::npos) continue;
    const std::string nome = s.substr(0, eq);
    if (Retida(nome) || extra.count(nome) > 0) continue;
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
struct ProcessosIniciados {
  std::mutex mutex;
  std::map<pid_t, Iniciado> iniciados;
};
// Never destroyed: a reaper thread may still erase its child while the
// program exits, after static objects are gone.
ProcessosIniciados& RegistroIniciados() {
  static ProcessosIniciados* const r = new ProcessosIniciados;
  return *r;
}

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

namespace {

// Starts caminho apart (its own session, so it lives on after the program)
// and reaps it when it ends, so it never lingers as a zombie of this program.
bool IniciarApartado(const std::string& caminho, const std::string& nome, const std::vector<std::string>& argumentos,
                     const posix_spawn_file_actions_t* acoes) {
  std::vector<std::string> args{nome};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  auto argv = Ponteiros(args);
  auto envTextos = Ambiente();
  auto envp = Ponteiros(envTextos);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  // A bare name (the desktop's opener of addresses) is looked up in PATH.
  const int err = posix_spawnp(&pid, caminho.c_str(), acoes, &attr, argv.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  if (err != 0) return false;
  // Held while it runs (it cannot be reaped before the thread below exists), so
  // that it can be ended later by its own descriptor.
  if (auto d = TDescritorProcesso::Abrir(pid)) {
    ProcessosIniciados& r = RegistroIniciados();
    std::lock_guard l(r.mutex);
    r.iniciados.emplace(pid, Iniciado{nome, std::move(*d)});
  }
  // Reaped when it ends, so it never lingers as a zombie of this program.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ProcessosIniciados& r = RegistroIniciados();
    std::lock_guard l(r.mutex);
    r.iniciados.erase(pid);
  }).detach();
  return true;
}

}  // namespace

bool TProcesso::Iniciar(const std::string& programa, const std::vector<std::string>& argumentos) {
  return IniciarApartado(programa, programa, argumentos, nullptr);
}

bool TProcesso::IniciarAberto(int descritor, const std::string& nome, const std::vector<std::string>& argumentos) {
  if (descritor < 0) return false;
  // The child runs the open file through its descriptor. Duplicating it onto
  // itself keeps it open across the exec (it is close-on-exec here), which a
  // script needs: its interpreter opens the same name again.
  Acoes acoes;
  if (posix_spawn_file_actions_adddup2(&acoes.a, descritor, descritor) != 0) return false;
  return IniciarApartado("/proc/self/fd/" + std::to_string(descritor), nome, argumentos, &acoes.a);
}

std::vector<TDescritorProcesso> TProcesso::Iniciados(const std::string& programa) {
  std::vector<TDescritorProcesso> r;
  ProcessosIniciados& registro = RegistroIniciados();
  std::lock_guard l(registro.mutex);
  for (const auto& [pid, i] : registro.iniciados)
    if (i.programa == programa && i.descritor.Vivo())
      if (auto d = i.descritor.Duplicar()) r.push_back(std::move(*d));
  return r;
}

}  // namespace app
