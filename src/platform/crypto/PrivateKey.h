#pragma once
// A private key held in memory. Copies share the same OpenSSL object, which
// OpenSSL wipes when the last reference goes.
#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace platform::crypto {

class PrivateKey {
 public:
  PrivateKey() = default;
  static PrivateKey Adopt(EVP_PKEY* key);
  [[nodiscard]] bool Empty() const noexcept { return !key_; }
  [[nodiscard]] EVP_PKEY* Get() const noexcept { return key_.get(); }

 private:
  std::shared_ptr<EVP_PKEY> key_;
};

}  // namespace platform::crypto
