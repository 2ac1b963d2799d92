/*
 * Finds the folder of a certificate store, opens the PKCS#12 files in it and answers look-ups from
 * the result in memory. Open checks the name through Folder, which asks Root for the base, and
 * hands the path to OpenFolder. There a file becomes either one entry or one skipped record with
 * its reason, and a CryptoError on one file does not stop the rest. The root overrides and the
 * chooser hook are process-wide and set under one mutex; SetRoot must come before the Open it
 * should affect.
 */
#include "platform/crypto/CertStore.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SerialNumber.h"

namespace platform::crypto {

namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::optional<fs::path> g_userRoot;
std::optional<fs::path> g_machineRoot;
CertificateChooser g_chooser;

// An environment variable that is set but empty counts as unset, so the path never starts from an
// empty base; with neither variable the folder is relative to the working directory.
fs::path DefaultUserRoot() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "FretixCTe" / "Certificados";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "FretixCTe" / "Certificados";
  return fs::path("FretixCTe") / "Certificados";
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw CryptoError(CryptoError::Kind::StoreIo, "cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* KindText(CryptoError::Kind kind) {
  switch (kind) {
    case CryptoError::Kind::NotPkcs12: return "not a PKCS#12 file";
    case CryptoError::Kind::WrongPassword: return "password refused";
    case CryptoError::Kind::UnsupportedAlgorithm: return "unsupported algorithm";
    default: return "unreadable";
  }
}

}  // namespace

fs::path CertStore::Root(StoreLocation location) {
  // The mutex is not recursive, so a caller such as Folder must not hold it here.
  std::lock_guard lock(g_mutex);
  if (location == StoreLocation::LocalMachine) return g_machineRoot.value_or(fs::path("/var/lib/fretixcte/Certificados"));
  return g_userRoot ? *g_userRoot : DefaultUserRoot();
}

void CertStore::SetRoot(StoreLocation location, const fs::path& root) {
  std::lock_guard lock(g_mutex);
  (location == StoreLocation::LocalMachine ? g_machineRoot : g_userRoot) = root;
}

fs::path CertStore::Folder(StoreLocation location, std::string_view storeName) {
  const std::string name(storeName);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
      name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
    throw CryptoError(CryptoError::Kind::InvalidStoreName, "invalid certificate store name: " + name);
  return Root(location) / name;
}

CertStore CertStore::Open(StoreLocation location, std::string_view storeName,
                          const std::vector<SecretText>& passwords) {
  return OpenFolder(Folder(location, storeName), passwords);
}

CertStore CertStore::OpenFolder(const fs::path& folder, const std::vector<SecretText>& passwords) {
  CertStore store;
  store.folder_ = folder;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return store;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::string ext = Lower(e.path().extension().string());
    if (ext == ".pfx" || ext == ".p12") files.push_back(e.path());
  }
  if (ec) throw CryptoError(CryptoError::Kind::StoreIo, "cannot list " + folder.string() + ": " + ec.message());
  // Directory order is unspecified; sorting fixes the order of the entries, and with it which
  // match FindByThumbprint returns.
  std::sort(files.begin(), files.end());

  // An empty password is always tried: files exported without protection open
  // with it, and it reveals nothing.
  std::vector<const SecretText*> tries;
  // Pointers avoid copying the secrets; they stay valid because the passwords and the local empty
  // one outlive the loop.
  for (const auto& p : passwords) tries.push_back(&p);
  const SecretText empty;
  tries.push_back(&empty);

  for (const auto& file : files) {
    std::string data;
    try {
      data = ReadAll(file);
    } catch (const CryptoError& e) {
      store.skipped_.push_back({file, e.kind(), e.what()});
      continue;
    }
    // Holds the reason over all tries: UnsupportedAlgorithm for the first password followed by
    // WrongPassword for the empty one stays UnsupportedAlgorithm.
    std::optional<CryptoError::Kind> failure;
    bool opened = false;
    for (const SecretText* pass : tries) {
      try {
        Pkcs12Content content = Pkcs12::Open(data, pass->Reveal(), false);
        StoreEntry entry;
        entry.file = file;
        // FindBySerial normalises its argument the same way; without this step equal serials
        // written differently would not match.
        entry.serial = SerialNumber::Normalize(content.certificate.SerialHex());
        entry.thumbprint = content.certificate.ThumbprintSha1();
        entry.content = std::move(content);
        store.entries_.push_back(std::move(entry));
        opened = true;
        break;
      } catch (const CryptoError& e) {
        // Remember the most telling failure: a wrong password hides behind a
        // later try with the empty one, an unreadable file does not.
        if (!failure || e.kind() != CryptoError::Kind::WrongPassword) failure = e.kind();
        // No password can help bytes that are not PKCS#12, so the remaining tries are skipped.
        if (e.kind() == CryptoError::Kind::NotPkcs12) break;
      }
    }
    if (!opened) {
      const auto kind = failure.value_or(CryptoError::Kind::Library);
      store.skipped_.push_back({file, kind, KindText(kind)});
    }
  }
  return store;
}

std::vector<const StoreEntry*> CertStore::FindBySerial(std::string_view serial) const {
  std::vector<const StoreEntry*> found;
  const std::string wanted = SerialNumber::Normalize(serial);
  // Without this, a text that normalises to nothing would match any entry whose serial is empty.
  if (wanted.empty()) return found;
  for (const auto& e : entries_)
    if (e.serial == wanted) found.push_back(&e);
  return found;
}

const StoreEntry* CertStore::FindByThumbprint(std::string_view thumbprint) const {
  // White space is dropped and letters are raised to meet the stored form: "ab 12" becomes "AB12".
  // The pointer returned points into entries_, so it must not be used after the store is gone.
  std::string wanted;
  for (unsigned char c : thumbprint)
    if (!std::isspace(c)) wanted += static_cast<char>(std::toupper(c));
  for (const auto& e : entries_)
    if (e.thumbprint == wanted) return &e;
  return nullptr;
}

void SetCertificateChooser(CertificateChooser chooser) {
  std::lock_guard lock(g_mutex);
  g_chooser = std::move(chooser);
}

const CertificateChooser& GetCertificateChooser() {
  std::lock_guard lock(g_mutex);
  return g_chooser;
}

}  // namespace platform::crypto
