#include "app/shell/TShell.h"

#include <mutex>

namespace app {
namespace {

TAlertaSilencioso silencioso;
IAlerta* atual = &silencioso;
std::mutex guarda;
std::filesystem::path programa;

}  // namespace

IAlerta& TShell::Alerta() { return *atual; }

void TShell::DefinirAlerta(IAlerta* alerta) { atual = alerta != nullptr ? alerta : &silencioso; }

std::filesystem::path TShell::ArquivoPrograma() {
  std::lock_guard lock(guarda);
  if (programa.empty()) {
    std::error_code ec;
    programa = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) programa = std::filesystem::current_path() / "fretixcte";
  }
  return programa;
}

void TShell::DefinirArquivoPrograma(std::filesystem::path caminho) {
  std::lock_guard lock(guarda);
  programa = std::move(caminho);
}

}  // namespace app
