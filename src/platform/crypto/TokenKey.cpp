// OpenSSL 3 has no replacement for an RSA method short of a provider of our
// own; a key with its own method is a "foreign" key that OpenSSL still drives
// through its legacy signing path, for EVP signatures and for TLS alike.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/crypto/TokenKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <mutex>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Providers.h"

namespace platform::crypto {

namespace {

struct KeyOnToken {
  std::shared_ptr<TokenSlot> slot;
  CK_OBJECT_HANDLE key;
};

std::once_flag g_metodoPronto;
RSA_METHOD* g_method = nullptr;
int g_index = -1;

KeyOnToken* Of(const RSA* rsa) { return static_cast<KeyOnToken*>(RSA_get_ex_data(rsa, g_index)); }

int PrivateEncrypt(int flen, const unsigned char* from, unsigned char* to, RSA* rsa, int padding) {
  KeyOnToken* k = Of(rsa);
  if (!k || flen < 0) return -1;
  CK_MECHANISM_TYPE mech = 0;
  if (padding == RSA_PKCS1_PADDING)
    mech = CKM_RSA_PKCS;
  else if (padding == RSA_NO_PADDING)
    mech = CKM_RSA_X_509;
  else
    return -1;
  size_t len = static_cast<size_t>(RSA_size(rsa));
  if (const CK_RV rv = k->slot->Sign(k->key, mech, from, static_cast<size_t>(flen), to, len); rv != CKR_OK) {
    // The token's answer reaches the caller's message through OpenSSL's queue.
    ERR_raise_data(ERR_LIB_RSA, ERR_R_OPERATION_FAIL, "token: %s", Pkcs11Text(rv).c_str());
    return -1;
  }
  return static_cast<int>(len);
}

// A signing key: deciphering with it is refused.
int PrivateDecrypt(int, const unsigned char*, unsigned char*, RSA*, int) { return -1; }

int Finish(RSA* rsa) {
  delete Of(rsa);
  RSA_set_ex_data(rsa, g_index, nullptr);
  return 1;
}

void Setup() {
  std::call_once(g_metodoPronto, [] {
    g_index = RSA_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    g_method = RSA_meth_dup(RSA_PKCS1_OpenSSL());
    RSA_meth_set1_name(g_method, "FretixCTe PKCS#11 key");
    RSA_meth_set_priv_enc(g_method, &PrivateEncrypt);
    RSA_meth_set_priv_dec(g_method, &PrivateDecrypt);
    RSA_meth_set_finish(g_method, &Finish);
    // The private exponent is elsewhere; OpenSSL must not look for it.
    RSA_meth_set_flags(g_method, RSA_meth_get_flags(g_method) | RSA_FLAG_EXT_PKEY);
  });
}

}  // namespace

PrivateKey TokenKey::Make(std::shared_ptr<TokenSlot> slot, CK_OBJECT_HANDLE key, const Certificate& cert) {
  Providers::Ensure();
  Setup();
  EVP_PKEY* pub = cert.Empty() ? nullptr : X509_get0_pubkey(cert.Get());
  if (!pub || EVP_PKEY_get_base_id(pub) != EVP_PKEY_RSA)
    throw CryptoError(CryptoError::Kind::UnsupportedAlgorithm, "only RSA keys on tokens are supported");
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
  if (EVP_PKEY_get_bn_param(pub, OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
      EVP_PKEY_get_bn_param(pub, OSSL_PKEY_PARAM_RSA_E, &e) != 1) {
    BN_free(n);
    BN_free(e);
    throw CryptoError(CryptoError::Kind::Library, "cannot read the certificate's RSA key: " + Providers::TakeErrors());
  }
  RSA* rsa = RSA_new();
  if (!rsa || RSA_set0_key(rsa, n, e, nullptr) != 1) {
    RSA_free(rsa);
    BN_free(n);
    BN_free(e);
    throw CryptoError(CryptoError::Kind::Library, "RSA_new: " + Providers::TakeErrors());
  }
  RSA_set_method(rsa, g_method);
  RSA_set_ex_data(rsa, g_index, new KeyOnToken{std::move(slot), key});
  EVP_PKEY* pk = EVP_PKEY_new();
  if (!pk || EVP_PKEY_assign_RSA(pk, rsa) != 1) {
    EVP_PKEY_free(pk);
    RSA_free(rsa);  // Finish frees what points at the token
    throw CryptoError(CryptoError::Kind::Library, "EVP_PKEY_assign_RSA: " + Providers::TakeErrors());
  }
  return PrivateKey::Adopt(pk);
}

}  // namespace platform::crypto
