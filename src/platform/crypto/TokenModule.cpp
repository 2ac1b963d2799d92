#include "platform/crypto/TokenModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/crypto/CryptoError.h"
#include "platform/files/ArquivoConfiavel.h"

namespace platform::crypto {

namespace {

// Recursive: a module that fails half-way is destroyed inside Open, and a
// module's stop must not overlap the start of its successor.
std::recursive_mutex g_modulesMutex;
std::map<std::string, std::weak_ptr<TokenModule>> g_modules;

std::string Trimmed(const unsigned char* text, size_t size) {
  std::string s(reinterpret_cast<const char*>(text), size);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

[[noreturn]] void Invalid(const std::string& path, const std::string& why, CK_RV rv = 0) {
  throw CryptoError(CryptoError::Kind::TokenModuleInvalid, "not a PKCS#11 module: " + path + ": " + why, rv, path);
}

}  // namespace

std::string Pkcs11Text(CK_RV rv) {
  const char* name = nullptr;
  switch (rv) {
    case CKR_OK: name = "CKR_OK"; break;
    case CKR_PIN_INCORRECT: name = "CKR_PIN_INCORRECT"; break;
    case CKR_PIN_INVALID: name = "CKR_PIN_INVALID"; break;
    case CKR_PIN_LEN_RANGE: name = "CKR_PIN_LEN_RANGE"; break;
    case CKR_PIN_EXPIRED: name = "CKR_PIN_EXPIRED"; break;
    case CKR_PIN_LOCKED: name = "CKR_PIN_LOCKED"; break;
    case CKR_USER_NOT_LOGGED_IN: name = "CKR_USER_NOT_LOGGED_IN"; break;
    case CKR_TOKEN_NOT_PRESENT: name = "CKR_TOKEN_NOT_PRESENT"; break;
    case CKR_DEVICE_REMOVED: name = "CKR_DEVICE_REMOVED"; break;
    case CKR_DEVICE_ERROR: name = "CKR_DEVICE_ERROR"; break;
    case CKR_SESSION_HANDLE_INVALID: name = "CKR_SESSION_HANDLE_INVALID"; break;
    case CKR_MECHANISM_INVALID: name = "CKR_MECHANISM_INVALID"; break;
    case CKR_KEY_HANDLE_INVALID: name = "CKR_KEY_HANDLE_INVALID"; break;
    case CKR_OBJECT_HANDLE_INVALID: name = "CKR_OBJECT_HANDLE_INVALID"; break;
    case CKR_FUNCTION_FAILED: name = "CKR_FUNCTION_FAILED"; break;
    case CKR_GENERAL_ERROR: name = "CKR_GENERAL_ERROR"; break;
    default: break;
  }
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(rv));
  return name ? std::string(name) + " (" + buf + ")" : std::string(buf);
}

[[noreturn]] void TokenModule::Refuse(const std::string& path, const std::string& why) {
  throw CryptoError(CryptoError::Kind::TokenModuleRefused, "Módulo PKCS#11 " + path + " recusado: " + why, 0, path);
}

std::shared_ptr<TokenModule> TokenModule::Open(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty())
    throw CryptoError(CryptoError::Kind::TokenModuleMissing, "PKCS#11 module not found: " + path, 0, path);
  // A module's code runs as it loads, before anything shows it is a module:
  // only a file no other account can have put or changed there is loaded.
  if (!fs::path(path).is_absolute()) Refuse(path, platform::files::ArquivoConfiavel::kNaoAbsoluto);
  if (!fs::exists(path, ec))
    throw CryptoError(CryptoError::Kind::TokenModuleMissing, "PKCS#11 module not found: " + path, 0, path);
  if (!fs::is_regular_file(path, ec)) Invalid(path, "not a file");
  const platform::files::ArquivoConfiavel arquivo(path);
  if (!arquivo.Aceito()) Refuse(path, arquivo.Motivo());
  const std::string key = arquivo.Resolvido().string();

  std::lock_guard lock(g_modulesMutex);
  if (auto it = g_modules.find(key); it != g_modules.end())
    if (auto alive = it->second.lock()) return alive;

  std::shared_ptr<TokenModule> m(new TokenModule());
  m->path_ = path;
  // Loaded by the real path that was checked (a module may look for its own
  // libraries beside it); no other account can change what it names.
  // RTLD_LOCAL keeps one module's symbols from answering for another's.
  m->handle_ = dlopen(key.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m->handle_) {
    const char* why = dlerror();
    Invalid(path, why ? why : "cannot be loaded");
  }
  auto getList = reinterpret_cast<CK_C_GetFunctionList>(dlsym(m->handle_, "C_GetFunctionList"));
  if (!getList) Invalid(path, "no C_GetFunctionList entry point");
  if (const CK_RV rv = getList(&m->f_); rv != CKR_OK || !m->f_ || !m->f_->C_Initialize)
    Invalid(path, "C_GetFunctionList: " + Pkcs11Text(rv), rv);
  // Modules are called from the UI thread and from the send's worker thread:
  // the module must lock with the system's own primitives.
  CK_C_INITIALIZE_ARGS args{};
  args.flags = CKF_OS_LOCKING_OK;
  const CK_RV rv = m->f_->C_Initialize(&args);
  if (rv == CKR_CRYPTOKI_ALREADY_INITIALIZED) {
    m->startedHere_ = false;  // someone else in this process started it and stops it
  } else if (rv != CKR_OK) {
    Invalid(path, "C_Initialize: " + Pkcs11Text(rv), rv);
  } else {
    m->startedHere_ = true;
  }
  g_modules[key] = m;
  return m;
}

TokenModule::~TokenModule() {
  std::lock_guard lock(g_modulesMutex);
  if (f_ && startedHere_) f_->C_Finalize(nullptr);
  if (handle_) dlclose(handle_);
}

std::vector<CK_SLOT_ID> TokenModule::SlotsWithToken() const {
  CK_ULONG n = 0;
  if (f_->C_GetSlotList(CK_TRUE, nullptr, &n) != CKR_OK || n == 0) return {};
  std::vector<CK_SLOT_ID> ids(n);
  if (f_->C_GetSlotList(CK_TRUE, ids.data(), &n) != CKR_OK) return {};
  ids.resize(n);
  return ids;
}

std::shared_ptr<TokenSlot> TokenModule::Slot(CK_SLOT_ID id) {
  std::lock_guard lock(slotsMutex_);
  if (auto it = slots_.find(id); it != slots_.end())
    if (auto alive = it->second.lock()) return alive;
  auto s = std::make_shared<TokenSlot>(shared_from_this(), id);
  slots_[id] = s;
  return s;
}

TokenSlot::TokenSlot(std::shared_ptr<TokenModule> module, CK_SLOT_ID id) : module_(std::move(module)), id_(id) {
  const CK_RV rv = module_->F()->C_OpenSession(id_, CKF_SERIAL_SESSION, nullptr, nullptr, &session_);
  if (rv != CKR_OK)
    throw CryptoError(CryptoError::Kind::Token, "C_OpenSession: " + Pkcs11Text(rv), rv, module_->Path());
}

TokenSlot::~TokenSlot() {
  // Closing the process's last session on the token also ends its login.
  if (session_ != CK_INVALID_HANDLE) module_->F()->C_CloseSession(session_);
}

std::string TokenSlot::Label() const {
  CK_TOKEN_INFO info{};
  if (module_->F()->C_GetTokenInfo(id_, &info) != CKR_OK) return {};
  return Trimmed(info.label, sizeof info.label);
}

std::string TokenSlot::Serial() const {
  CK_TOKEN_INFO info{};
  if (module_->F()->C_GetTokenInfo(id_, &info) != CKR_OK) return {};
  return Trimmed(info.serialNumber, sizeof info.serialNumber);
}

CK_FLAGS TokenSlot::TokenFlags() const {
  CK_TOKEN_INFO info{};
  if (module_->F()->C_GetTokenInfo(id_, &info) != CKR_OK) return 0;
  return info.flags;
}

bool TokenSlot::LoggedIn() const {
  std::lock_guard lock(mutex_);
  CK_SESSION_INFO info{};
  if (module_->F()->C_GetSessionInfo(session_, &info) != CKR_OK) return false;
  return info.state == CKS_RO_USER_FUNCTIONS || info.state == CKS_RW_USER_FUNCTIONS;
}

CK_RV TokenSlot::Login(const SecretText& pin) {
  std::lock_guard lock(mutex_);
  const std::string& p = pin.Reveal();
  return module_->F()->C_Login(session_, CKU_USER,
                               reinterpret_cast<CK_UTF8CHAR*>(const_cast<char*>(p.data())),
                               static_cast<CK_ULONG>(p.size()));
}

CK_RV TokenSlot::Logout() {
  std::lock_guard lock(mutex_);
  return module_->F()->C_Logout(session_);
}

std::vector<CK_OBJECT_HANDLE> TokenSlot::Find(std::vector<CK_ATTRIBUTE> templ) const {
  std::lock_guard lock(mutex_);
  std::vector<CK_OBJECT_HANDLE> found;
  CK_FUNCTION_LIST* f = module_->F();
  if (f->C_FindObjectsInit(session_, templ.data(), static_cast<CK_ULONG>(templ.size())) != CKR_OK) return found;
  // A token holds a handful of objects; the bound keeps a module that never
  // ends its list from holding the program.
  constexpr size_t kMaximo = 4096;
  CK_OBJECT_HANDLE batch[64];
  CK_ULONG n = 0;
  while (found.size() < kMaximo && f->C_FindObjects(session_, batch, 64, &n) == CKR_OK && n > 0)
    found.insert(found.end(), batch, batch + n);
  f->C_FindObjectsFinal(session_);
  return found;
}

bool TokenSlot::Attribute(CK_OBJECT_HANDLE obj, CK_ATTRIBUTE_TYPE type, std::string& out) const {
  std::lock_guard lock(mutex_);
  CK_ATTRIBUTE a{type, nullptr, 0};
  if (module_->F()->C_GetAttributeValue(session_, obj, &a, 1) != CKR_OK ||
      a.ulValueLen == static_cast<CK_ULONG>(-1))
    return false;
  // Certificates and identifiers are small; anything past this is not one.
  constexpr CK_ULONG kMaximo = 1u << 20;
  if (a.ulValueLen > kMaximo) return false;
  out.assign(a.ulValueLen, '\0');
  a.pValue = out.data();
  if (module_->F()->C_GetAttributeValue(session_, obj, &a, 1) != CKR_OK) return false;
  out.resize(a.ulValueLen);
  return true;
}

CK_RV TokenSlot::Sign(CK_OBJECT_HANDLE key, CK_MECHANISM_TYPE mechanism, const unsigned char* data, size_t len,
                      unsigned char* out, size_t& outLen) const {
  std::lock_guard lock(mutex_);
  CK_MECHANISM mech{mechanism, nullptr, 0};
  CK_FUNCTION_LIST* f = module_->F();
  if (const CK_RV rv = f->C_SignInit(session_, &mech, key); rv != CKR_OK) return rv;
  CK_ULONG n = static_cast<CK_ULONG>(outLen);
  const CK_RV rv =
      f->C_Sign(session_, const_cast<unsigned char*>(data), static_cast<CK_ULONG>(len), out, &n);
  if (rv == CKR_OK) outLen = n;
  return rv;
}

}  // namespace platform::crypto
