#pragma once
// The boleto e-mail: its server from section "Email" of confignfe.ini in the
// data folder ("Host", "Port", "User" — also the sender — and "Pass", which is
// only handed to the mail layer, never shown or logged), and the boleto's PDF
// written to a file of its own that is deleted once the mail has gone or failed.
#include <filesystem>
#include <string>

#include "platform/files/PastaTemporaria.h"

namespace cte::gestao {

class TEmailBoleto {
 public:
  static constexpr const char* kArquivo = "confignfe.ini";
  static constexpr const char* kSecao = "Email";

  // Sends one message with one attachment. The mail always travels encrypted:
  // port 587 uses STARTTLS, 465 implicit TLS, any other implicit TLS when ssl is
  // set and STARTTLS when not. Raises with the mail layer's reason.
  static void Enviar(const std::string& para, const std::string& assunto, const std::string& anexo,
                     const std::string& mensagem, bool ssl);

  // PEM bundle trusted besides the system store (tests set their own CA).
  static std::string CaAdicional;
};

// A folder of its own under the system's temporary folder holding "boleto.pdf";
// removed with the object, whatever happened to the mail.
class TPdfTemporarioBoleto {
 public:
  TPdfTemporarioBoleto();
  TPdfTemporarioBoleto(const TPdfTemporarioBoleto&) = delete;
  TPdfTemporarioBoleto& operator=(const TPdfTemporarioBoleto&) = delete;
  [[nodiscard]] const std::filesystem::path& Arquivo() const { return arquivo_; }

 private:
  platform::files::PastaTemporaria pasta_;
  std::filesystem::path arquivo_;
};

}  // namespace cte::gestao
