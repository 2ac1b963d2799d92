#pragma once
// Settings of the contact message, section [contato] of arquivo.ini:
//
//   servidor      SMTP server of the mail provider
//   porta         its port (587 when missing)
//   conta         sending account: sender address and SMTP user
//   senha         its password (no built-in value; never logged or shown)
//   destinatario1 main recipient; destinatario2..4 copies
//   ca            PEM bundle trusted besides the system's authorities
#include <filesystem>
#include <string>

#include "platform/crypto/SecretText.h"

namespace app {

struct TConfiguracaoContato {
  std::string servidor;
  std::string porta = "587";
  std::string conta;
  platform::crypto::SecretText senha;
  std::string destinatario1, destinatario2, destinatario3, destinatario4;
  std::string ca;

  [[nodiscard]] static TConfiguracaoContato Ler(const std::filesystem::path& arquivoIni);
  [[nodiscard]] static TConfiguracaoContato LerDoPrograma();
};

}  // namespace app
