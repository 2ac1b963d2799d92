/*
 * Takes ownership of a raw OpenSSL key, freed with its last copy; null gives an empty PrivateKey.
 */
#include "platform/crypto/PrivateKey.h"

#include <openssl/evp.h>

namespace platform::crypto {

PrivateKey PrivateKey::Adopt(EVP_PKEY* key) {
  PrivateKey k;
  if (key) k.key_.reset(key, EVP_PKEY_free);
  return k;
}

}  // namespace platform::crypto
