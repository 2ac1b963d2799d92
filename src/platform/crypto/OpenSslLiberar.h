#pragma once
// Deleters of the OpenSSL handles that several files of this layer hold in
// std::unique_ptr, defined once.
#include <openssl/bio.h>
#include <openssl/evp.h>

namespace platform::crypto {

struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace platform::crypto
