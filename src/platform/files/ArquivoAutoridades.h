#pragma once
// A file of extra certificate authorities named in the settings (of the HTTPS
// exchanges, the mail server, the database server). The authorities decide
// whom a password or a signed document goes to, so the file is used only when
// no other account can have put or changed it (the check of code,
// ArquivoConfiavel), and the TLS library reads the very file checked, through
// its open descriptor. A relative name is taken from the working folder.
#include <optional>
#include <string>

#include "platform/files/ArquivoConfiavel.h"

namespace platform::files {

class ArquivoAutoridades {
 public:
  // An empty name: no file named, nothing checked.
  explicit ArquivoAutoridades(const std::string& nome);

  // True when no file is named or the file passed.
  [[nodiscard]] bool Aceito() const { return !arquivo_ || arquivo_->Aceito(); }
  // The named file does not exist.
  [[nodiscard]] bool Ausente() const { return arquivo_ && arquivo_->Ausente(); }
  // "Arquivo de autoridades <name as given> recusado: <reason>".
  [[nodiscard]] std::string Recusa() const;
  // The name the TLS library opens: the checked file's descriptor
  // ("/proc/self/fd/N"), valid while this object lives; empty when no file is
  // named or it was refused.
  [[nodiscard]] const std::string& Caminho() const { return caminho_; }

 private:
  std::string nome_;
  std::optional<ArquivoConfiavel> arquivo_;
  std::string caminho_;
};

}  // namespace platform::files
