#pragma once
// Opens a classification's legislation link in the user's browser. Only an
// absolute http or https address with a host is opened: the link comes with
// the downloaded tables, and anything else (a local file, a program, a script
// address) could run something on the user's machine. A blank link does
// nothing; any other link is refused with a message and nothing opens.
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

namespace tax::forms {

class TAberturaLegislacao {
 public:
  // The address to open; nothing for a blank link or one that is refused.
  [[nodiscard]] static std::optional<QUrl> Endereco(const std::string& link);
  // Opens the link (blank: nothing; refused: the message, nothing opened).
  static void Abrir(const std::string& link);

  static constexpr const char* kRecusado =
      "O link da legislação não é um endereço da internet (http ou https) e não foi aberto.";
  // The desktop's opener of addresses, looked up in PATH.
  static constexpr const char* kAbridor = "xdg-open";
  // Hands the address to the system's browser through kAbridor (tests replace it).
  static std::function<bool(const QUrl&)> AbrirNoNavegador;
};

}  // namespace tax::forms
