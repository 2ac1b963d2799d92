#include "platform/crypto/Providers.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include <mutex>

namespace platform::crypto {

namespace {
std::once_flag g_once;
bool g_legacy = false;
}  // namespace

void Providers::Ensure() {
  std::call_once(g_once, [] {
    // Loading any provider explicitly stops the implicit default one from
    // loading, so both are loaded here. They stay loaded for the process.
    OSSL_PROVIDER_load(nullptr, "default");
    g_legacy = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr;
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
  while ((code = ERR_get_error()) != 0) {
    ERR_error_string_n(code, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    text += buf;
  }
  return text;
}

}  // namespace platform::crypto
