#pragma once
// Settings of the application update, section [atualizacao] of arquivo.ini:
//
//   endereco     base address of the update service (https only)
//   usuario      user of the service's basic authentication
//   senha        its password (no built-in value; never logged or shown)
//   chavepublica PEM public key that signs the archives and the updater
//                (default: atualizacao.pem beside the executable); read
//                before any download, and never replaced by an update
//   ca           PEM bundle trusted besides the system's authorities
//   tempolimite  milliseconds the service may stay silent (default 10000)
#include <filesystem>
#include <string>

#include "platform/crypto/SecretText.h"

namespace app {

struct TConfiguracaoAtualizacao {
  std::string endereco;
  std::string usuario;
  platform::crypto::SecretText senha;
  std::filesystem::path chavePublica;
  std::string ca;
  int tempoLimiteMs = 10000;

  [[nodiscard]] static TConfiguracaoAtualizacao Ler(const std::filesystem::path& arquivoIni);
  // arquivo.ini of the data folder.
  [[nodiscard]] static TConfiguracaoAtualizacao LerDoPrograma();
};

}  // namespace app
