#pragma once
// One plain-text message to the maker's support over SMTP with TLS: port 587
// with STARTTLS required, 465 with implicit TLS, any other port as the ssl
// flag says; a failed attempt is retried once on the other submission port.
// The server's certificate is always verified; the password is never logged.
#include <functional>
#include <string>
#include <vector>

namespace app {

// How one attempt is made: host, port and which TLS.
struct TTentativaEmail {
  std::string host;
  int porta = 0;
  bool sslImplicito = false;  // otherwise STARTTLS, required
  bool operator==(const TTentativaEmail&) const = default;
};

struct TMensagemEmail {
  std::string remetente, senha, assunto, corpo, ca;
  std::vector<std::string> para, copias, anexos;
};

class TEmailContato {
 public:
  static constexpr const char* kNomeRemetente = "Fretix - Fale Conosco";

  // Sends one attempt; throws std::exception with the server's reason on
  // failure. The SMTP client of the platform unless a test records instead.
  static std::function<void(const TTentativaEmail&, const TMensagemEmail&)> Transporte;
  // A PEM bundle trusted besides the system's (tests: their CA).
  static std::string CaExtra;

  // The attempts the ports give: the first, and the retry after it failed.
  [[nodiscard]] static TTentativaEmail Primeira(const std::string& host, const std::string& porta, bool ssl);
  [[nodiscard]] static TTentativaEmail Retentativa(const std::string& host, const std::string& porta);

  // Sends the message; true when it was sent. Blank recipients are skipped,
  // attachments are added when named and present. When both attempts fail the
  // alert "Erro ao enviar E-Mail:" with the reason is shown and the answer is
  // false; so it is, before any attempt, for a port that is not a whole
  // number from 1 to 65535 ("2525x").
  static bool EnviarEmail(const std::string& destinatario1, const std::string& destinatario2,
                          const std::string& destinatario3, const std::string& destinatario4,
                          const std::string& assunto, const std::string& anexo, const std::string& anexo2,
                          const std::string& mensagem, const std::string& host, const std::string& porta,
                          const std::string& emitente, const std::string& senha, bool ssl);
};

}  // namespace app
