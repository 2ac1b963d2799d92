#pragma once
// OpenSSL providers used by the program. PKCS#12 files exported by older
// desktop tools protect their contents with RC2 or 3DES, which OpenSSL 3 keeps
// in its "legacy" provider; it is loaded once, beside the default provider.
#include <string>

namespace platform::crypto {

class Providers {
 public:
  // Loads the default and legacy providers once per process; safe from any thread.
  static void Ensure();
  // True when the legacy provider could be loaded (RC2/3DES PKCS#12 files open).
  [[nodiscard]] static bool LegacyAvailable();
  // Text of the queued OpenSSL errors (most recent last), clearing the queue.
  static std::string TakeErrors();
};

}  // namespace platform::crypto
