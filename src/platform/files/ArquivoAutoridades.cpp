#include "platform/files/ArquivoAutoridades.h"

#include <filesystem>
#include <system_error>

namespace platform::files {

ArquivoAutoridades::ArquivoAutoridades(const std::string& nome) : nome_(nome) {
  if (nome.empty()) return;
  // A working folder that cannot be read gives an empty path, refused as not absolute.
  std::error_code ec;
  arquivo_.emplace(std::filesystem::absolute(nome, ec));
  if (arquivo_->Aceito()) caminho_ = "/proc/self/fd/" + std::to_string(arquivo_->Descritor());
}

std::string ArquivoAutoridades::Recusa() const {
  return "Arquivo de autoridades " + nome_ + " recusado: " + (arquivo_ ? arquivo_->Motivo() : std::string());
}

}  // namespace platform::files
