#pragma once
// A fresh folder of this user only (0700, made by mkdtemp) under the system's
// temporary folder, removed with all it holds when the object goes: for files
// that must not outlive one task (a password file for a child process, an
// archive being checked, a PDF on its way into a mail).
#include <filesystem>
#include <string_view>

namespace platform::files {

class PastaTemporaria {
 public:
  // The folder is named prefixo followed by six random characters
  // ("fretix-boleto-" → /tmp/fretix-boleto-Ab12Cd). Throws std::system_error
  // naming the folder when it cannot be made.
  explicit PastaTemporaria(std::string_view prefixo);
  ~PastaTemporaria();
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  [[nodiscard]] const std::filesystem::path& Caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

}  // namespace platform::files
