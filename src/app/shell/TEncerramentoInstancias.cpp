#include "app/shell/TEncerramentoInstancias.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>

#include "app/shell/TProcesso.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The executable of a process as the kernel names it; empty when it cannot be read
// (another user's process, one that has ended).
std::string Executavel(pid_t pid) {
  std::error_code ec;
  const fs::path alvo = fs::read_symlink(fs::path("/proc") / std::to_string(pid) / "exe", ec);
  return ec ? std::string() : alvo.string();
}

}  // namespace

std::vector<TDescritorProcesso> TEncerramentoInstancias::Instancias(const std::string& programa) {
  std::vector<TDescritorProcesso> r;
  std::set<pid_t> vistos;
  for (auto& d : TProcesso::Iniciados(programa)) {
    vistos.insert(d.Pid());
    r.push_back(std::move(d));
  }
  std::error_code ec;
  const fs::path real = fs::canonical(programa, ec);
  if (ec) return r;
  const pid_t eu = ::getpid();
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string nome = e.path().filename().string();
    if (nome.empty() || nome.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(nome));
    if (pid == eu || vistos.count(pid)) continue;
    if (Executavel(pid) != real.string()) continue;
    // Held first, then looked at again: the file read now belongs to the
    // process held, not to one that took its number meanwhile.
    auto d = TDescritorProcesso::Abrir(pid);
    if (!d || Executavel(pid) != real.string() || !d->Vivo()) continue;
    vistos.insert(pid);
    r.push_back(std::move(*d));
  }
  return r;
}

int TEncerramentoInstancias::Encerrar(const std::string& programa, std::chrono::milliseconds prazoFechar) {
  std::vector<TDescritorProcesso> instancias = Instancias(programa);
  for (const auto& d : instancias) (void)d.Sinalizar(SIGTERM);
  const auto fim = std::chrono::steady_clock::now() + prazoFechar;
  for (const auto& d : instancias) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fim - std::chrono::steady_clock::now());
    if (d.EsperarFim(std::max(std::chrono::milliseconds(0), resta))) continue;
    (void)d.Sinalizar(SIGKILL);
    (void)d.EsperarFim(prazoFechar);
  }
  return static_cast<int>(instancias.size());
}

}  // namespace app
