/*
 * Wraps an OpenSSL X509 object and reads its fields out as plain text, numbers and bytes.
 * Certificates are built through Adopt, which hands one reference to the shared pointer; Share
 * takes an extra one first, and FromDer passes on the one its parse created. The readers leave the
 * certificate's contents alone and copy their results, so these outlive it. On an empty
 * certificate they answer with an empty text, zero, false or nothing, so callers need not test
 * Empty first.
 */
#include "platform/crypto/Certificate.h"

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>

#include "platform/crypto/Encoding.h"
#include "platform/crypto/OpenSslLiberar.h"
#include "platform/crypto/Providers.h"

namespace platform::crypto {

namespace {

// Frees the list together with the names in it; X509_get_ext_d2i returns a fresh copy that the
// caller owns.
struct GeneralNamesFree {
  void operator()(GENERAL_NAMES* g) const { GENERAL_NAMES_free(g); }
};

std::string NameText(const X509_NAME* name) {
  if (!name) return {};
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  if (!bio) return {};
  // Encoded order, ", " between attributes, short names, UTF-8 values with
  // control characters escaped; no RFC 2253 escaping of commas so that a name
  // reads as people write it.
  const unsigned long flags = XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT |
                              ASN1_STRFLGS_ESC_CTRL;
  if (X509_NAME_print_ex(bio.get(), name, 0, flags) < 0) return {};
  char* data = nullptr;
  // The text still belongs to the BIO, so it is copied before the BIO is released on return.
  const long len = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<size_t>(len > 0 ? len : 0));
}

int64_t TimeToUnix(const ASN1_TIME* t) {
  if (!t) return 0;
  std::tm tm{};
  if (ASN1_TIME_to_tm(t, &tm) != 1) return 0;
  // timegm reads the fields as UTC; mktime would shift the bound by the machine's time zone.
  return static_cast<int64_t>(timegm(&tm));
}

}  // namespace

Certificate Certificate::Adopt(X509* cert) {
  Certificate c;
  if (cert) c.cert_.reset(cert, X509_free);
  return c;
}

Certificate Certificate::Share(X509* cert) {
  // Adopt consumes a reference; without this one the owner's own would be released twice.
  if (cert) X509_up_ref(cert);
  return Adopt(cert);
}

std::optional<Certificate> Certificate::FromDer(std::string_view der) {
  Providers::Ensure();
  const auto* p = reinterpret_cast<const unsigned char*>(der.data());
  X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
  if (!x) {
    Providers::TakeErrors();
    return std::nullopt;
  }
  return Adopt(x);
}

std::string Certificate::SerialHex() const {
  if (!cert_) return {};
  const ASN1_INTEGER* serial = X509_get0_serialNumber(cert_.get());
  if (!serial) return {};
  std::string_view bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                         static_cast<size_t>(ASN1_STRING_length(serial)));
  // A leading zero byte only keeps the number positive in DER, so 00 8F gives "8F"; the last byte
  // stays, so a serial of zero gives "00".
  size_t skip = 0;
  while (bytes.size() - skip > 1 && bytes[skip] == 0) ++skip;
  return Encoding::HexUpper(bytes.substr(skip));
}

std::string Certificate::ThumbprintSha1() const {
  if (!cert_) return {};
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (X509_digest(cert_.get(), EVP_sha1(), md, &len) != 1) return {};
  return Encoding::HexUpper(std::string_view(reinterpret_cast<const char*>(md), len));
}

std::string Certificate::SubjectText() const { return cert_ ? NameText(X509_get_subject_name(cert_.get())) : ""; }
std::string Certificate::IssuerText() const { return cert_ ? NameText(X509_get_issuer_name(cert_.get())) : ""; }
int64_t Certificate::NotBeforeUnix() const { return cert_ ? TimeToUnix(X509_get0_notBefore(cert_.get())) : 0; }
int64_t Certificate::NotAfterUnix() const { return cert_ ? TimeToUnix(X509_get0_notAfter(cert_.get())) : 0; }

// Both end points count as valid.
bool Certificate::ValidAt(int64_t unixSeconds) const {
  return cert_ && NotBeforeUnix() <= unixSeconds && unixSeconds <= NotAfterUnix();
}

std::string Certificate::Der() const {
  if (!cert_) return {};
  // A null pointer makes i2d_X509 allocate the buffer, which has to be released with OPENSSL_free
  // once copied.
  unsigned char* out = nullptr;
  const int len = i2d_X509(cert_.get(), &out);
  if (len <= 0) return {};
  std::string der(reinterpret_cast<char*>(out), static_cast<size_t>(len));
  OPENSSL_free(out);
  return der;
}

std::optional<std::string> Certificate::OtherNameValue(std::string_view oid) const {
  if (!cert_) return std::nullopt;
  std::unique_ptr<GENERAL_NAMES, GeneralNamesFree> names(static_cast<GENERAL_NAMES*>(
      X509_get_ext_d2i(cert_.get(), NID_subject_alt_name, nullptr, nullptr)));
  if (!names) return std::nullopt;
  for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
    const GENERAL_NAME* gen = sk_GENERAL_NAME_value(names.get(), i);
    if (gen->type != GEN_OTHERNAME || !gen->d.otherName) continue;
    char buf[128];
    // The final 1 forces the dotted number; otherwise a type OpenSSL knows would come out by its
    // name and not match oid.
    if (OBJ_obj2txt(buf, sizeof buf, gen->d.otherName->type_id, 1) <= 0 || oid != buf) continue;
    const ASN1_TYPE* value = gen->d.otherName->value;
    // The entry exists but holds no value: that is an empty string, while nothing means that no
    // entry matched.
    if (!value) return std::string();
    switch (value->type) {
      case V_ASN1_OCTET_STRING:
      case V_ASN1_PRINTABLESTRING:
      case V_ASN1_UTF8STRING:
      case V_ASN1_IA5STRING:
      case V_ASN1_VISIBLESTRING:
      case V_ASN1_T61STRING:
        return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(value->value.asn1_string)),
                           static_cast<size_t>(ASN1_STRING_length(value->value.asn1_string)));
      // An integer or a sequence, for example, keeps its tag and length here, so the caller has to
      // decode it.
      default: {
        unsigned char* out = nullptr;
        const int len = i2d_ASN1_TYPE(value, &out);
        if (len <= 0) return std::string();
        std::string der(reinterpret_cast<char*>(out), static_cast<size_t>(len));
        OPENSSL_free(out);
        return der;
      }
    }
  }
  return std::nullopt;
}

}  // namespace platform::crypto
