/*
 * Creates a uniquely named temporary folder on construction and deletes it with its contents on
 * destruction.
 */
#include "platform/files/PastaTemporaria.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace platform::files {

PastaTemporaria::PastaTemporaria(std::string_view prefixo) {
  std::string modelo = (std::filesystem::temp_directory_path() / (std::string(prefixo) + "XXXXXX")).string();
  if (::mkdtemp(modelo.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + modelo);
  // Taken only now, because mkdtemp replaces the X's inside modelo itself.
  caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(caminho_, ec);
}

}  // namespace platform::files
