#pragma once
// The certificates of smart cards and tokens (A3), reached through the
// PKCS#11 modules the workstation names or, when it names none, the modules
// the system registers with p11-kit. A token's key never leaves it: it signs
// on the token once the user's PIN is given.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"
#include "platform/crypto/SecretText.h"

namespace platform::crypto {

class TokenSlot;

// Which modules to open: the listed ones (none when the list is empty), or
// with system set, the modules p11-kit registers. origem: the settings file
// that lists them; its modules are refused unless it, and every folder above
// it, passes the same check as a module (files/ArquivoConfiavel).
struct TokenModules {
  bool system = true;
  std::vector<std::string> paths;
  std::string origem;
};

// The configuration is read where the settings live; the program installs
// the reader at start. Without one, the system's modules are used.
void SetTokenModulesSource(std::function<TokenModules()> source);
[[nodiscard]] TokenModules ConfiguredTokenModules();
// The files of the modules p11-kit registers, without trust-policy modules
// (they hold the system's authorities, never a key of the user's).
[[nodiscard]] std::vector<std::string> SystemTokenModules();

// A token refused the PIN the program handed it (wrong or blocked). The
// window layer forgets the password it keeps for the run, so the same wrong
// PIN is not offered again and the user is asked anew.
void SetPinRefusedHook(std::function<void()> hook);
void NotifyPinRefused();

// One certificate on a token, with the way to its key. Copies share the
// token's session, and with it the token's login.
class TokenCertificate {
 public:
  TokenCertificate() = default;
  TokenCertificate(std::shared_ptr<TokenSlot> slot, Certificate cert, std::string id, std::string label);

  [[nodiscard]] const Certificate& Cert() const { return cert_; }
  [[nodiscard]] const std::string& Serial() const { return serial_; }  // SerialNumber normal form
  [[nodiscard]] const std::string& Thumbprint() const { return thumbprint_; }
  [[nodiscard]] const std::string& ObjectLabel() const { return label_; }
  [[nodiscard]] std::string ModulePath() const;
  [[nodiscard]] std::string TokenLabel() const;
  [[nodiscard]] std::string TokenSerial() const;
  [[nodiscard]] bool Empty() const { return !slot_; }

  // Whether the token wants the user's PIN before its keys can be used.
  [[nodiscard]] bool LoginRequired() const;
  [[nodiscard]] bool LoggedIn() const;
  // The token reports its PIN blocked.
  [[nodiscard]] bool PinLocked() const;
  // Hands the PIN to the token; the answer is the module's return value
  // (CKR_OK, CKR_USER_ALREADY_LOGGED_IN, CKR_PIN_INCORRECT, CKR_PIN_LOCKED...).
  [[nodiscard]] unsigned long Login(const SecretText& pin) const;
  [[nodiscard]] unsigned long Logout() const;
  // Whether the token shows a private key for this certificate now (a token
  // that hides its keys until login shows none before it).
  [[nodiscard]] bool KeyVisible() const;
  // That key as an OpenSSL key that signs on the token; empty when none is
  // visible. Throws CryptoError UnsupportedAlgorithm for a key that is not RSA.
  [[nodiscard]] PrivateKey Key() const;
  // The token's other certificates (the issuers), for the TLS chain.
  [[nodiscard]] std::vector<Certificate> Others() const;

 private:
  [[nodiscard]] std::optional<unsigned long> FindKey() const;
  std::shared_ptr<TokenSlot> slot_;
  Certificate cert_;
  std::string id_;  // CKA_ID, the link between a certificate and its key
  std::string label_;
  std::string serial_;
  std::string thumbprint_;
};

// A module that could not be opened, and why.
struct SkippedModule {
  std::string path;
  std::string reason;
};

class TokenStore {
 public:
  // Reads the certificates of every token of the modules. A listed module
  // that is missing, not a module or not safe to load throws CryptoError
  // (TokenModuleMissing, TokenModuleInvalid, TokenModuleRefused: the path in
  // subject()); one of the system's is
  // skipped with the reason, so a broken registration does not hide the
  // rest. Authority certificates are not listed.
  static TokenStore Open(const TokenModules& modules);
  static TokenStore OpenConfigured() { return Open(ConfiguredTokenModules()); }

  [[nodiscard]] const std::vector<TokenCertificate>& Entries() const { return entries_; }
  [[nodiscard]] const std::vector<SkippedModule>& Skipped() const { return skipped_; }
  [[nodiscard]] std::vector<const TokenCertificate*> FindBySerial(std::string_view serial) const;

 private:
  void ReadModule(const std::string& path);
  std::vector<TokenCertificate> entries_;
  std::vector<SkippedModule> skipped_;
};

}  // namespace platform::crypto
