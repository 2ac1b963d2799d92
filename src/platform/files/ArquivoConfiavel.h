#pragma once
// A file whose content decides what code this program runs (a PKCS#11 module
// it loads, a tool it starts, the key that admits an update, and the settings
// files that name them) is used only when no other local account can have
// chosen it:
//   - it is named by an absolute path;
//   - the file is owned by this process's user (its effective id) or by root,
//     and neither its group nor others may write it;
//   - every folder from / down to it is owned by this user or root, and
//     neither group nor others may write it, except a folder owned by root
//     with the sticky bit (/tmp): there nobody may rename or delete another's
//     entry, so the next component, owned by this user or root, stays put.
// Links are followed by the walk itself, never by the system: a link is
// followed only from a folder that passed (in a sticky folder of root's, only
// a link this user or root owns), since whoever may put a link there chooses
// which file is used; where it leads is walked and checked in turn. The walk
// opens each folder from the one before without following links, and the
// file itself is checked through the descriptor it stays open under, so a
// component swapped after the check is never used: the caller reads, loads or
// starts the file through Descritor().
#include <filesystem>
#include <string>

namespace platform::files {

class ArquivoConfiavel {
 public:
  // The reasons a file is refused, as the user reads them after the file's name.
  static constexpr const char* kNaoAbsoluto = "o caminho não é absoluto.";
  static constexpr const char* kArquivoDeOutro = "o arquivo pertence a outro usuário.";
  static constexpr const char* kArquivoGravavel = "o arquivo pode ser alterado por outros usuários.";
  static constexpr const char* kPastaDeOutro = "a pasta pertence a outro usuário.";
  static constexpr const char* kPastaGravavel = "a pasta pode ser alterada por outros usuários.";
  static constexpr const char* kLigacaoDeOutro = "o link pertence a outro usuário.";
  static constexpr const char* kNaoComum = "não é um arquivo comum.";
  static constexpr const char* kAusente = "o arquivo não existe.";

  // Checks the file and keeps it open (read-only) when it passes.
  explicit ArquivoConfiavel(const std::filesystem::path& caminho);
  ~ArquivoConfiavel();
  ArquivoConfiavel(const ArquivoConfiavel&) = delete;
  ArquivoConfiavel& operator=(const ArquivoConfiavel&) = delete;

  [[nodiscard]] bool Aceito() const { return motivo_.empty(); }
  // Why it was refused (one of the texts above, or the system's error); empty when accepted.
  [[nodiscard]] const std::string& Motivo() const { return motivo_; }
  // The file does not exist (Motivo() is kAusente).
  [[nodiscard]] bool Ausente() const { return motivo_ == kAusente; }
  // The open file (close-on-exec), -1 when refused; it closes with the object.
  [[nodiscard]] int Descritor() const { return fd_; }
  // The real path that was checked (links resolved); empty when refused.
  // Since none of its folders admits another account, it still names the
  // file checked for anything but this user and root: dlopen takes it (a
  // module finds its own libraries beside that name).
  [[nodiscard]] const std::filesystem::path& Resolvido() const { return resolvido_; }

  // The check alone (for a settings file that names code): empty when it passes.
  [[nodiscard]] static std::string MotivoRecusa(const std::filesystem::path& caminho);
  // The same check of a folder (every folder down to it and itself, links
  // as above), for a folder whose files steer what the program does: empty
  // when it passes.
  [[nodiscard]] static std::string MotivoRecusaPasta(const std::filesystem::path& pasta);

 private:
  int fd_ = -1;
  std::string motivo_;
  std::filesystem::path resolvido_;
};

}  // namespace platform::files
