#pragma once
// A private key that never leaves its token, as an OpenSSL key: signing with
// it (the XML signature's digest, the TLS handshake's proof) runs on the token
// through the slot's session. RSA only, as ICP-Brasil A3 certificates are.
#include <memory>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"
#include "platform/crypto/TokenModule.h"

namespace platform::crypto {

class TokenKey {
 public:
  // The key object on the slot's token for the certificate's public key.
  // PKCS#1 v1.5 signatures go to the token as CKM_RSA_PKCS over the encoded
  // digest; the bare RSA operation under TLS 1.3's PSS padding as
  // CKM_RSA_X_509. Throws CryptoError UnsupportedAlgorithm for a certificate
  // whose key is not RSA.
  static PrivateKey Make(std::shared_ptr<TokenSlot> slot, CK_OBJECT_HANDLE key, const Certificate& cert);
};

}  // namespace platform::crypto
