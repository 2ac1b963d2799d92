/*
 * Holds the alert pointer the whole program shares and passes the file and folder calls on to the
 * platform layer, adding the creation of subfolders.
 */
#include "app/shell/TShell.h"

#include <stdexcept>

#include "platform/files/Pastas.h"

namespace app {
namespace {

TAlertaSilencioso silencioso;
// Never null, so Alerta needs no check: a null given to DefinirAlerta brings back the silent one.
// The pointer is not owned, and the alert must outlive its use here.
IAlerta* atual = &silencioso;

}  // namespace

IAlerta& TShell::Alerta() { return *atual; }

void TShell::DefinirAlerta(IAlerta* alerta) { atual = alerta != nullptr ? alerta : &silencioso; }

std::filesystem::path TShell::ArquivoPrograma() { return platform::files::ArquivoPrograma(); }

void TShell::DefinirArquivoPrograma(std::filesystem::path caminho) {
  platform::files::DefinirArquivoPrograma(std::move(caminho));
}

std::filesystem::path TShell::PastaDados() { return platform::files::PastaDados(); }

void TShell::DefinirPastaDados(std::filesystem::path pasta) { platform::files::DefinirPastaDados(std::move(pasta)); }

std::filesystem::path TShell::SubpastaDados(const std::filesystem::path& nome) {
  const std::filesystem::path pasta = PastaDados() / nome;
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  // A folder that already exists is no error; the second test makes sure a directory really stands
  // at the path.
  if (ec || !std::filesystem::is_directory(pasta))
    throw std::runtime_error("Não foi possível criar a pasta " + pasta.string() +
                             (ec ? ": " + ec.message() : std::string()));
  return pasta;
}

}  // namespace app
