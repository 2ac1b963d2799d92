#pragma once
// The certificate store: one folder of PKCS#12 files (".pfx" or ".p12", any
// letter case) per store name, one tree for the current user and one for the
// machine. Opening a store reads every file with the passwords the
// configuration gives and indexes the certificates by serial number and
// thumbprint. Files that none of the passwords opens are listed with the
// reason, so a failed look-up can say why.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pkcs12.h"
#include "platform/crypto/SecretText.h"

namespace platform::crypto {

enum class StoreLocation { CurrentUser, LocalMachine };

struct StoreEntry {
  std::filesystem::path file;
  Pkcs12Content content;
  std::string serial;      // normal form (SerialNumber::Normalize)
  std::string thumbprint;  // SHA-1, upper-case hexadecimal
  // A certificate of a smart card or token (TokenStore) listed beside the
  // files: its key stays on the token, so content.key is empty; file is the
  // module and token the token's label.
  bool onToken = false;
  std::string token;
  [[nodiscard]] bool HasKey() const { return !content.key.Empty(); }
};

struct SkippedFile {
  std::filesystem::path file;
  CryptoError::Kind kind;
  std::string reason;
};

class CertStore {
 public:
  // Root folder of a location. Defaults: the user's data folder
  // ($XDG_DATA_HOME, else ~/.local/share) + "/FretixCTe/Certificados" and
  // "/var/lib/fretixcte/Certificados" for the machine.
  static std::filesystem::path Root(StoreLocation location);
  static void SetRoot(StoreLocation location, const std::filesystem::path& root);
  // Folder of one store. The name must be a single folder name; anything that
  // would leave the root throws CryptoError (InvalidStoreName).
  static std::filesystem::path Folder(StoreLocation location, std::string_view storeName);

  // Reads the store; a missing folder is an empty store.
  static CertStore Open(StoreLocation location, std::string_view storeName, const std::vector<SecretText>& passwords);
  // Reads one folder directly.
  static CertStore OpenFolder(const std::filesystem::path& folder, const std::vector<SecretText>& passwords);

  [[nodiscard]] const std::vector<StoreEntry>& Entries() const { return entries_; }
  [[nodiscard]] const std::vector<SkippedFile>& Skipped() const { return skipped_; }
  [[nodiscard]] const std::filesystem::path& Path() const { return folder_; }
  // Every entry whose serial equals the given one in normal form, in file order.
  [[nodiscard]] std::vector<const StoreEntry*> FindBySerial(std::string_view serial) const;
  [[nodiscard]] const StoreEntry* FindByThumbprint(std::string_view thumbprint) const;

 private:
  std::filesystem::path folder_;
  std::vector<StoreEntry> entries_;
  std::vector<SkippedFile> skipped_;
};

// Choosing a certificate from a list needs a window; the program's window layer
// installs this hook. It receives the title, the prompt and the entries and
// returns the index chosen, or nothing when the user cancels.
using CertificateChooser = std::function<std::optional<size_t>(
    const std::string& title, const std::string& prompt, const std::vector<const StoreEntry*>& entries)>;
void SetCertificateChooser(CertificateChooser chooser);
[[nodiscard]] const CertificateChooser& GetCertificateChooser();

}  // namespace platform::crypto
