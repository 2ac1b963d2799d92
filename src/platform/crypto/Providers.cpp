#include "platform/crypto/Providers.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include <cstdlib>
#include <mutex>

namespace platform::crypto {

namespace {
std::once_flag g_once;
bool g_legacy = false;

// The providers stay loaded for the life of the process and are unloaded when
// it ends, so that leak checkers see every allocation returned. The exit handler
// is registered after loading, so it runs before the library's own clean-up.
OSSL_PROVIDER* g_base = nullptr;
OSSL_PROVIDER* g_legacyProvider = nullptr;
void Unload() {
  if (g_legacyProvider) OSSL_PROVIDER_unload(g_legacyProvider);
  if (g_base) OSSL_PROVIDER_unload(g_base);
  g_legacyProvider = g_base = nullptr;
}
}  // namespace

void Providers::Ensure() {
  std::call_once(g_once, [] {
    // Loading any provider explicitly stops the implicit default one from
    // loading, so both are loaded here.
    g_base = OSSL_PROVIDER_load(nullptr, "default");
    g_legacyProvider = OSSL_PROVIDER_load(nullptr, "legacy");
    g_legacy = g_legacyProvider != nullptr;
    std::atexit(Unload);
    ERR_clear_error();
  });
}

bool Providers::LegacyAvailable() {
  Ensure();
  return g_legacy;
}

std::string Providers::TakeErrors() {
  std::string text;
  unsigned long code = 0;
  char buf[256];
  const char* data = nullptr;
  int flags = 0;
  while ((code = ERR_get_error_all(nullptr, nullptr, nullptr, &data, &flags)) != 0) {
    ERR_error_string_n(code, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    text += buf;
    // The detail a layer added (a token's answer, say).
    if (data && *data && (flags & ERR_TXT_STRING)) text += std::string(" (") + data + ")";
  }
  return text;
}

}  // namespace platform::crypto
