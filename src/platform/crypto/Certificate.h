#pragma once
// One X.509 certificate. Copies share the same immutable OpenSSL object.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct x509_st X509;

namespace platform::crypto {

class Certificate {
 public:
  Certificate() = default;
  // Takes over one reference of the given object.
  static Certificate Adopt(X509* cert);
  // Adds a reference to an object someone else owns.
  static Certificate Share(X509* cert);
  // Parses DER bytes; nothing when they are not a certificate.
  [[nodiscard]] static std::optional<Certificate> FromDer(std::string_view der);

  [[nodiscard]] bool Empty() const noexcept { return !cert_; }
  [[nodiscard]] X509* Get() const noexcept { return cert_.get(); }

  // Serial number as upper-case hexadecimal, most significant byte first,
  // without the DER sign byte.
  [[nodiscard]] std::string SerialHex() const;
  // SHA-1 of the DER encoding, upper-case hexadecimal.
  [[nodiscard]] std::string ThumbprintSha1() const;
  // Subject and issuer as X.500 text, attributes in encoded order separated by
  // ", " ("C=BR, O=ICP-Brasil, ..., CN=NAME:CNPJ").
  [[nodiscard]] std::string SubjectText() const;
  [[nodiscard]] std::string IssuerText() const;
  // Validity bounds in seconds since the Unix epoch (UTC).
  [[nodiscard]] int64_t NotBeforeUnix() const;
  [[nodiscard]] int64_t NotAfterUnix() const;
  [[nodiscard]] bool ValidAt(int64_t unixSeconds) const;
  [[nodiscard]] std::string Der() const;
  // Value of the first otherName entry of the subject alternative name whose
  // type is the given dotted OID: the content bytes of a string value, the DER
  // encoding of any other value; nothing when there is no such entry.
  [[nodiscard]] std::optional<std::string> OtherNameValue(std::string_view oid) const;

 private:
  std::shared_ptr<X509> cert_;
};

}  // namespace platform::crypto
