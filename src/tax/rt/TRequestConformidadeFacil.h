#pragma once
// Download of the official reform tables from the tax authority's
// classification service: one HTTPS GET per resource (a JSON array), each
// replacing its local tables. The service asks for the user's ICP-Brasil
// certificate; it is taken from the user's certificate store "My" by serial
// number and handed to TLS in memory. The server certificate is always
// verified; redirections are never followed.
//
// Settings (arquivo.ini beside the program, section [reformatributaria]):
//   url       base address of the service, https only (default kUrlBasePadrao)
//   cabundle  PEM file of extra trusted authorities (default: none, the system store)
#include <filesystem>
#include <string>
#include <optional>
#include <vector>

#include "platform/crypto/SecretText.h"
#include "platform/crypto/TokenStore.h"

namespace platform::ini {
class IniFile;
}

namespace tax::rt {

class TRequestConformidadeFacil {
 public:
  static constexpr const char* kUrlBasePadrao = "https://cff.svrs.rs.gov.br";
  static constexpr const char* kUserAgent = "Fretix-RT/1.0";
  // A base address that is not https is refused before any request.
  static constexpr const char* kSemHttps =
      "Endereço do serviço sem https (arquivo.ini, seção reformatributaria, chave url)";

  // The serial as configured; the passwords open the store's PKCS#12 files.
  explicit TRequestConformidadeFacil(std::string ANumeroSerie, std::vector<platform::crypto::SecretText> ASenhas = {});

  // Reads url and cabundle of [reformatributaria]; missing keys keep the defaults.
  void LerConfiguracao(const platform::ini::IniFile& arquivo);

  // One request: true for a 2xx answer with its body; false with the message
  // for the user otherwise. AJson holds the body also for an error answer.
  [[nodiscard]] bool Get(const std::string& AServico, std::string& AJson, int& AHttpStatus, std::string& AErro);

  // classTrib, anexos, credPresumido and indOper in that order, each replacing
  // its tables. The first failed request stops the download with its message;
  // tables replaced before it keep their new rows. Errors of a replacement (a
  // database error, a body that cannot replace a table) are thrown.
  [[nodiscard]] bool AtualizarTabelasReforma(std::string& AErro);

  // Position of the first offered serial equal to the configured one (blanks
  // dropped, upper case, leading zero bytes ignored); -1 for none, and always
  // -1 when the configured serial is blank.
  [[nodiscard]] int EscolherCertificadoPorSerie(const std::vector<std::string>& ASeriais) const;

  std::string UrlBase = kUrlBasePadrao;
  std::string CaBundle;
  int TimeoutConexaoMs = 30000;
  int TimeoutRespostaMs = 120000;
  // The largest reply read; a longer one fails as a connection error.
  std::size_t TamanhoMaximoResposta = 64u * 1024u * 1024u;
  // Folder of the user's store "My".
  std::filesystem::path PastaCertificados;

 private:
  // The configured certificate on a smart card or token, when no file of the
  // store has it: the password is handed to it as its PIN (unless the token
  // is already open in this process) and its key signs the TLS handshake on
  // the token. False with AErro when it cannot be used.
  bool CertificadoDoToken(const std::string& url, std::string& AErro);

  std::string FNumeroSerie;
  std::vector<platform::crypto::SecretText> FSenhas;
  // Kept for the whole download, so the token gets the PIN once.
  std::optional<platform::crypto::TokenCertificate> FToken;
  platform::crypto::PrivateKey FChaveToken;
};

}  // namespace tax::rt
