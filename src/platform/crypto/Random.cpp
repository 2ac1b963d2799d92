/*
 * Fills a buffer from RAND_bytes in pieces of at most INT_MAX bytes, because that call takes an
 * int length. Size zero succeeds untouched.
 */
#include "platform/crypto/Random.h"

#include <openssl/rand.h>

#include <climits>

namespace platform::crypto {

bool Random::Fill(void* data, std::size_t size) {
  auto* p = static_cast<unsigned char*>(data);
  while (size > 0) {
    const int bloco = size > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    if (RAND_bytes(p, bloco) != 1) return false;
    p += bloco;
    size -= static_cast<std::size_t>(bloco);
  }
  return true;
}

}  // namespace platform::crypto
