/*
 * Lists the certificates found on PKCS#11 tokens and later finds the private key that belongs to
 * one of them. TokenStore::Open takes module paths from its argument or from the system's p11-kit
 * configuration, and ReadModule turns each token's certificates into entries. An entry shares its
 * slot, so the session and module stay open while it lives, and login and key lookup run through
 * that slot. The modules source and the PIN hook are process-wide and share one mutex.
 */
#include "platform/crypto/TokenStore.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <p11-kit/p11-kit.h>

#include <cstdlib>
#include <mutex>
#include <set>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SerialNumber.h"
#include "platform/crypto/TokenKey.h"
#include "platform/crypto/TokenModule.h"
#include "platform/files/ArquivoConfiavel.h"

namespace platform::crypto {

namespace {

std::mutex g_sourceMutex;
std::function<TokenModules()> g_source;
std::function<void()> g_pinRefused;

// p11-kit returns these strings as malloc blocks that the caller must release with free.
struct FreeText {
  void operator()(char* p) const { std::free(p); }
};
using Text = std::unique_ptr<char, FreeText>;

// Keeps only the pointer, so the value must outlive the Find call that uses it.
CK_ATTRIBUTE Attr(CK_ATTRIBUTE_TYPE type, const void* value, size_t len) {
  return CK_ATTRIBUTE{type, const_cast<void*>(value), static_cast<CK_ULONG>(len)};
}

}  // namespace

void SetTokenModulesSource(std::function<TokenModules()> source) {
  std::lock_guard lock(g_sourceMutex);
  g_source = std::move(source);
}

TokenModules ConfiguredTokenModules() {
  // Copied under the lock and called after it, so a source may itself call SetTokenModulesSource
  // without deadlock.
  std::function<TokenModules()> source;
  {
    std::lock_guard lock(g_sourceMutex);
    source = g_source;
  }
  return source ? source() : TokenModules{};
}

void SetPinRefusedHook(std::function<void()> hook) {
  std::lock_guard lock(g_sourceMutex);
  g_pinRefused = std::move(hook);
}

void NotifyPinRefused() {
  std::function<void()> hook;
  {
    std::lock_guard lock(g_sourceMutex);
    hook = g_pinRefused;
  }
  if (hook) hook();
}

std::vector<std::string> SystemTokenModules() {
  std::vector<std::string> paths;
  CK_FUNCTION_LIST** modules = p11_kit_modules_load(nullptr, 0);
  if (!modules) return paths;
  for (CK_FUNCTION_LIST** m = modules; *m; ++m) {
    // Modules marked this way supply trust anchors rather than a user's own certificates, so they
    // are passed over.
    const Text trust(p11_kit_config_option(*m, "trust-policy"));
    if (trust && std::string(trust.get()) == "yes") continue;
    const Text file(p11_kit_module_get_filename(*m));
    if (file) paths.emplace_back(file.get());
  }
  // The paths are already copied into strings, so they outlive the list; TokenModule::Open loads
  // each module again by path.
  p11_kit_modules_release(modules);
  return paths;
}

// ---- one certificate ----------------------------------------------------------

TokenCertificate::TokenCertificate(std::shared_ptr<TokenSlot> slot, Certificate cert, std::string id,
                                   std::string label)
    : slot_(std::move(slot)), cert_(std::move(cert)), id_(std::move(id)), label_(std::move(label)) {
  serial_ = SerialNumber::Normalize(cert_.SerialHex());
  thumbprint_ = cert_.ThumbprintSha1();
}

// Without a slot, these queries answer empty or false, and Login and Logout return
// CKR_SLOT_ID_INVALID. Label, serial and flags are read from the token on each call.
std::string TokenCertificate::ModulePath() const { return slot_ ? slot_->Module().Path() : std::string(); }
std::string TokenCertificate::TokenLabel() const { return slot_ ? slot_->Label() : std::string(); }
std::string TokenCertificate::TokenSerial() const { return slot_ ? slot_->Serial() : std::string(); }
bool TokenCertificate::LoginRequired() const { return slot_ && (slot_->TokenFlags() & CKF_LOGIN_REQUIRED) != 0; }
bool TokenCertificate::LoggedIn() const { return slot_ && slot_->LoggedIn(); }
bool TokenCertificate::PinLocked() const { return slot_ && (slot_->TokenFlags() & CKF_USER_PIN_LOCKED) != 0; }
unsigned long TokenCertificate::Login(const SecretText& pin) const {
  return slot_ ? slot_->Login(pin) : CKR_SLOT_ID_INVALID;
}
unsigned long TokenCertificate::Logout() const { return slot_ ? slot_->Logout() : CKR_SLOT_ID_INVALID; }

// Tries the certificate's CKA_ID first and takes the first match, then compares moduli. Tokens
// commonly hide private keys until login, so an empty result may change after Login.
std::optional<unsigned long> TokenCertificate::FindKey() const {
  if (!slot_) return std::nullopt;
  const CK_OBJECT_CLASS cls = CKO_PRIVATE_KEY;
  if (!id_.empty()) {
    const auto keys = slot_->Find({Attr(CKA_CLASS, &cls, sizeof cls), Attr(CKA_ID, id_.data(), id_.size())});
    if (!keys.empty()) return keys.front();
  }
  // A certificate written without the identifier of its key: the key with
  // the certificate's modulus is its own.
  EVP_PKEY* pub = cert_.Empty() ? nullptr : X509_get0_pubkey(cert_.Get());
  BIGNUM* n = nullptr;
  if (!pub || EVP_PKEY_get_bn_param(pub, OSSL_PKEY_PARAM_RSA_N, &n) != 1) return std::nullopt;
  std::string modulus(static_cast<size_t>(BN_num_bytes(n)), '\0');
  // Written without leading zero bytes. The loop below strips them from the token's value too, so
  // a 257-byte modulus starting with 00 still matches its 256-byte form.
  BN_bn2bin(n, reinterpret_cast<unsigned char*>(modulus.data()));
  BN_free(n);
  for (CK_OBJECT_HANDLE k : slot_->Find({Attr(CKA_CLASS, &cls, sizeof cls)})) {
    std::string m;
    if (!slot_->Attribute(k, CKA_MODULUS, m)) continue;
    while (!m.empty() && m.front() == '\0') m.erase(m.begin());
    if (m == modulus) return k;
  }
  return std::nullopt;
}

bool TokenCertificate::KeyVisible() const { return FindKey().has_value(); }

// Gives an empty PrivateKey when no key is found. The key made here shares the slot, so its
// session outlasts this entry if need be.
PrivateKey TokenCertificate::Key() const {
  const auto k = FindKey();
  if (!k) return {};
  return TokenKey::Make(slot_, *k, cert_);
}

// Includes the CA certificates that ReadModule leaves out, so a chain can be built from the token.
// Comparing thumbprints leaves out this certificate even if it is stored twice.
std::vector<Certificate> TokenCertificate::Others() const {
  std::vector<Certificate> others;
  if (!slot_) return others;
  const CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
  const CK_CERTIFICATE_TYPE type = CKC_X_509;
  for (CK_OBJECT_HANDLE h : slot_->Find({Attr(CKA_CLASS, &cls, sizeof cls), Attr(CKA_CERTIFICATE_TYPE, &type, sizeof type)})) {
    std::string der;
    if (!slot_->Attribute(h, CKA_VALUE, der)) continue;
    auto c = Certificate::FromDer(der);
    if (c && c->ThumbprintSha1() != thumbprint_) others.push_back(*c);
  }
  return others;
}

// ---- the store ------------------------------------------------------------------

TokenStore TokenStore::Open(const TokenModules& modules) {
  TokenStore store;
  if (!modules.system) {
    // Whoever can change the file that names the modules chooses the code that gets loaded, so
    // that file is checked before any path in it is opened.
    if (!modules.origem.empty() && !modules.paths.empty())
      if (const std::string motivo = platform::files::ArquivoConfiavel::MotivoRecusa(modules.origem); !motivo.empty())
        TokenModule::Refuse(modules.paths.front(), modules.origem + ": " + motivo);
    for (const auto& path : modules.paths) store.ReadModule(path);  // throws for a bad one
    return store;
  }
  // One failing system module must not hide the others, so its error is kept in skipped_ and the
  // loop goes on.
  for (const auto& path : SystemTokenModules()) {
    try {
      store.ReadModule(path);
    } catch (const CryptoError& e) {
      store.skipped_.push_back({path, e.what()});
    }
  }
  return store;
}

void TokenStore::ReadModule(const std::string& path) {
  // Entries keep the slot and, through it, the module. A module that yields no entry is unloaded
  // on return unless something else holds it.
  std::shared_ptr<TokenModule> module = TokenModule::Open(path);
  for (CK_SLOT_ID id : module->SlotsWithToken()) {
    std::shared_ptr<TokenSlot> slot;
    try {
      slot = module->Slot(id);
    } catch (const CryptoError& e) {
      // A slot that gives no session is noted and passed over, even when the module was named
      // explicitly.
      skipped_.push_back({path, e.what()});
      continue;
    }
    const CK_OBJECT_CLASS cls = CKO_CERTIFICATE;
    const CK_CERTIFICATE_TYPE type = CKC_X_509;
    // Starts afresh for each slot: a certificate stored twice on one token gives one entry, but
    // copies on two tokens give two.
    std::set<std::string> seen;
    for (CK_OBJECT_HANDLE h :
         slot->Find({Attr(CKA_CLASS, &cls, sizeof cls), Attr(CKA_CERTIFICATE_TYPE, &type, sizeof type)})) {
      std::string der, objectId, label;
      if (!slot->Attribute(h, CKA_VALUE, der)) continue;
      auto cert = Certificate::FromDer(der);
      // Issuers kept on the token for the chain are not certificates to choose.
      if (!cert || X509_check_ca(cert->Get()) != 0) continue;
      (void)slot->Attribute(h, CKA_ID, objectId);
      (void)slot->Attribute(h, CKA_LABEL, label);
      // When the object has no CKA_ID, objectId stays empty and FindKey goes by the modulus.
      TokenCertificate entry(slot, *cert, objectId, label);
      if (!seen.insert(entry.Thumbprint()).second) continue;
      entries_.push_back(std::move(entry));
    }
  }
}

// The pointers lead into entries_, so they must not outlive the store. Several may come back,
// since serials are unique only within one issuer.
std::vector<const TokenCertificate*> TokenStore::FindBySerial(std::string_view serial) const {
  std::vector<const TokenCertificate*> found;
  const std::string wanted = SerialNumber::Normalize(serial);
  if (wanted.empty()) return found;
  for (const auto& e : entries_)
    if (e.Serial() == wanted) found.push_back(&e);
  return found;
}

}  // namespace platform::crypto
