#pragma once
// One PKCS#11 module (the library a smart card or token maker ships) and the
// slots of it that are in use. A module is loaded and started once per
// process while anything holds it, and stopped and unloaded when the last
// holder goes, so two certificates of one token share its session and its
// login: PKCS#11 keeps the login per token and process, not per session.
//
// Only this layer includes the PKCS#11 header; the fiscal core reaches tokens
// through TokenStore and TokenCertificate.
#include <p11-kit/pkcs11.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/crypto/SecretText.h"

namespace platform::crypto {

class TokenSlot;

class TokenModule : public std::enable_shared_from_this<TokenModule> {
 public:
  // The module at path, loaded and started, or the one already in use.
  // Throws CryptoError: TokenModuleMissing when the file does not exist,
  // TokenModuleInvalid when it is no loadable library, lacks the PKCS#11
  // entry point, or refuses to start; TokenModuleRefused, before anything of
  // it is loaded, when it is not a safe file (files/ArquivoConfiavel: a
  // relative path, a file or folder another account owns or may write)
  // (subject(): the path).
  static std::shared_ptr<TokenModule> Open(const std::string& path);
  // Throws the refusal of the module at path, for the reason given.
  [[noreturn]] static void Refuse(const std::string& path, const std::string& why);
  ~TokenModule();
  TokenModule(const TokenModule&) = delete;
  TokenModule& operator=(const TokenModule&) = delete;

  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] CK_FUNCTION_LIST* F() const { return f_; }
  // Slots with a token present.
  [[nodiscard]] std::vector<CK_SLOT_ID> SlotsWithToken() const;
  // The open slot (one session) for that id, shared while held.
  std::shared_ptr<TokenSlot> Slot(CK_SLOT_ID id);

 private:
  TokenModule() = default;
  std::string path_;
  void* handle_ = nullptr;
  CK_FUNCTION_LIST* f_ = nullptr;
  bool startedHere_ = false;
  std::mutex slotsMutex_;
  std::map<CK_SLOT_ID, std::weak_ptr<TokenSlot>> slots_;
};

// One token in a slot, with the session this process reads and signs through.
// Every call on the session is serialised: a PKCS#11 session runs one
// operation at a time.
class TokenSlot {
 public:
  TokenSlot(std::shared_ptr<TokenModule> module, CK_SLOT_ID id);
  ~TokenSlot();
  TokenSlot(const TokenSlot&) = delete;
  TokenSlot& operator=(const TokenSlot&) = delete;

  [[nodiscard]] const TokenModule& Module() const { return *module_; }
  [[nodiscard]] CK_SLOT_ID Id() const { return id_; }
  // Token label and serial (blanks trimmed) and flags, read now.
  [[nodiscard]] std::string Label() const;
  [[nodiscard]] std::string Serial() const;
  [[nodiscard]] CK_FLAGS TokenFlags() const;
  [[nodiscard]] bool LoggedIn() const;

  // C_Login as the user. The PIN goes from the secret's own bytes to the
  // module; nothing here keeps a copy. Returns the module's answer
  // (CKR_USER_ALREADY_LOGGED_IN when it was).
  [[nodiscard]] CK_RV Login(const SecretText& pin);
  [[nodiscard]] CK_RV Logout();

  // Handles of the objects matching the template.
  [[nodiscard]] std::vector<CK_OBJECT_HANDLE> Find(std::vector<CK_ATTRIBUTE> templ) const;
  // One attribute's bytes; nothing when the object has no such attribute or
  // it may not be read.
  [[nodiscard]] bool Attribute(CK_OBJECT_HANDLE obj, CK_ATTRIBUTE_TYPE type, std::string& out) const;
  // Signs data with the key and mechanism; the result has at most maxLen bytes.
  [[nodiscard]] CK_RV Sign(CK_OBJECT_HANDLE key, CK_MECHANISM_TYPE mechanism, const unsigned char* data, size_t len,
                           unsigned char* out, size_t& outLen) const;

 private:
  std::shared_ptr<TokenModule> module_;
  CK_SLOT_ID id_;
  CK_SESSION_HANDLE session_ = CK_INVALID_HANDLE;
  mutable std::mutex mutex_;
};

// "CKR_PIN_INCORRECT (0x000000A0)" style name of a PKCS#11 return value.
std::string Pkcs11Text(CK_RV rv);

}  // namespace platform::crypto
