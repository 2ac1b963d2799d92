/*
 * Reads facts from certificates, opens and exports PFX data, and handles the PIN and key state of
 * tokens. The routines keep no state of their own. Failures of the crypto layer are turned into
 * the exceptions and Portuguese texts that callers show: PFX errors where they are caught, PIN
 * answers through CheckPINError, and missing keys through GetCryptProviderErrorMsg.
 */
#include "dfe/security/crypto/RotinasCertificado.h"

#include <cstdio>
#include <ctime>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/base/EZORoDFeExceptionNoPrivateKey.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Encoding.h"

namespace dfe {

using platform::crypto::Certificate;
using platform::crypto::CryptoError;

std::string ErroHexa(unsigned codigo) {
  // Room for eight digits and the terminator: 0x80090016 gives "80090016" and 5 gives "00000005".
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", codigo);
  return buf;
}

std::string GetCryptProviderErrorMsg(unsigned codigo) {
  switch (codigo) {
    case kNTE_KEYSET_NOT_DEF:
      return "Provedor de Criptografia não encontrado. Verifique a configuração do Certificado";
    case kNTE_BAD_KEYSET: return "O recipiente da chave não pôde ser aberto";
    case kNTE_KEYSET_ENTRY_BAD: return "Estrutura de Chave obtida no Provedor de Criptografia está corrompida";
    default: return "Falha em obter Provedor de Criptografia do Certificado. Erro: " + ErroHexa(codigo);
  }
}

std::string GetSerialNumber(const Certificate& cert) { return cert.SerialHex(); }
std::string GetHashSHA1(const Certificate& cert) { return cert.ThumbprintSha1(); }
std::string GetSubjectName(const Certificate& cert) { return cert.SubjectText(); }
std::string GetIssuerName(const Certificate& cert) { return cert.IssuerText(); }

std::string GetDERBase64(const Certificate& cert) {
  return cert.Empty() ? std::string() : platform::crypto::Encoding::Base64(cert.Der());
}

vx::TDateTime UnixParaDataHoraLocal(long long segundos) {
  const std::time_t t = static_cast<std::time_t>(segundos);
  std::tm tm{};
  localtime_r(&t, &tm);
  // struct tm counts years from 1900 and months from 0. A leap second, reported as 60, is held at
  // 59.
  return vx::TDateTime::Encode(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

vx::TDateTime GetNotBefore(const Certificate& cert) {
  return cert.Empty() ? vx::TDateTime() : UnixParaDataHoraLocal(cert.NotBeforeUnix());
}

vx::TDateTime GetNotAfter(const Certificate& cert) {
  return cert.Empty() ? vx::TDateTime() : UnixParaDataHoraLocal(cert.NotAfterUnix());
}

std::string StripOctetStringTag(const std::string& bytes) {
  // The second byte is taken as the content length: 04 0E followed by 14 characters gives those
  // 14. substr stops at the end of the data when the length says more.
  if (bytes.size() > 1 && bytes[0] == 4) return bytes.substr(2, static_cast<unsigned char>(bytes[1]));
  return bytes;
}

namespace {
std::string ValorOtherName(const Certificate& cert, const char* oid) {
  // A missing extension becomes "", which passes through the steps below unchanged.
  std::string v = cert.OtherNameValue(oid).value_or("");
  const size_t zero = v.find('\0');
  if (zero != std::string::npos) v.resize(zero);
  v = StripOctetStringTag(v);
  // Trims blanks and control characters at both ends. The unsigned comparison keeps bytes above
  // 127, which a signed char would hold as negative and so drop.
  size_t a = 0, b = v.size();
  while (a < b && static_cast<unsigned char>(v[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(v[b - 1]) <= ' ') --b;
  return v.substr(a, b - a);
}
}  // namespace

std::string GetCNPJFromExtensions(const Certificate& cert) {
  if (cert.Empty()) return "";
  std::string cnpj = ValorOtherName(cert, "2.16.76.1.3.3").substr(0, 14);
  if (cnpj.empty()) {
    const std::string pessoa = ValorOtherName(cert, "2.16.76.1.3.1");
    // Skips the first eight characters: "ABCDEFGH12345678909" gives "12345678909". A value of
    // eight characters or fewer has nothing after them and gives "".
    cnpj = pessoa.size() > 8 ? pessoa.substr(8, 11) : std::string();
  }
  return cnpj;
}

platform::crypto::Pkcs12Content PFXDataToCertContextWinApi(const std::string& dados, const std::string& senha) {
  try {
    return platform::crypto::Pkcs12::Open(dados, senha, true);
  } catch (const CryptoError& e) {
    // Callers then handle EZORoDFeException alone for a CryptoError raised here; kinds without a
    // text of their own carry the library's message.
    switch (e.kind()) {
      case CryptoError::Kind::NotPkcs12:
        throw EZORoDFeException("PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
      case CryptoError::Kind::WrongPassword:
        throw EZORoDFeException("PFXDataToCertContextWinApi: Senha informada está errada");
      case CryptoError::Kind::NoPrivateKey:
        throw EZORoDFeException("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
      default:
        throw EZORoDFeException(std::string("PFXDataToCertContextWinApi: Falha em \"PFXImportCertStore\" Erro: ") +
                                e.what());
    }
  }
}

std::string ExportCertStoreToPFXData(const platform::crypto::Pkcs12Content& cert, const std::string& senha) {
  // Tested before the export so that a certificate without a key raises its own exception type,
  // which callers can tell from a failed export.
  if (cert.key.Empty()) throw EZORoDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
  try {
    return platform::crypto::Pkcs12::Export(cert, senha);
  } catch (const CryptoError& e) {
    throw EZORoDFeException(std::string("ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: ") +
                            e.what());
  }
}

// ---- keys on smart cards and tokens -------------------------------------------------

bool GetProviderIsHardware(const platform::crypto::TokenCertificate& token) { return !token.Empty(); }

bool CertIsHardware(const platform::crypto::Pkcs12Content& cert, const platform::crypto::TokenCertificate* token) {
  if (token && !token->Empty()) {
    // This test comes before KeyVisible because a token awaiting its PIN may hide a key it does
    // have. Once no login is pending, a key that is still not visible is an error.
    if (token->LoginRequired() && !token->LoggedIn()) return GetProviderIsHardware(*token);
    if (!token->KeyVisible()) throw EZORoDFeException(GetCryptProviderErrorMsg(kNTE_BAD_KEYSET));
    return GetProviderIsHardware(*token);
  }
  if (cert.key.Empty()) throw EZORoDFeException(GetCryptProviderErrorMsg(kNTE_BAD_KEYSET));
  return false;
}

// The raise flag governs only the default branch: 0x0A0 throws kPINErrado even with raise false,
// while 0x005 throws only with raise true and then ends in "00000005".
void CheckPINError(unsigned long status, bool raise) {
  switch (status) {
    case kCKR_OK:
    case kCKR_USER_ALREADY_LOGGED_IN: return;
    case kCKR_PIN_INCORRECT:
    case kCKR_PIN_INVALID:
    case kCKR_PIN_LEN_RANGE: throw EZORoDFeException(kPINErrado);
    case kCKR_PIN_LOCKED: throw EZORoDFeException(kPINBloqueado);
    default:
      if (raise)
        throw EZORoDFeException("Falha ao Definir PIN do Certificado. Erro: " + ErroHexa(static_cast<unsigned>(status)));
  }
}

void SetCertificatePIN(const platform::crypto::TokenCertificate& token, const platform::crypto::SecretText* pin,
                       bool raise) {
  if (token.Empty()) return;
  unsigned long status = kCKR_OK;
  // An empty PIN counts as no PIN and also takes the logout branch.
  if (pin && !pin->Empty()) {
    // Every refused PIN costs one of the token's tries; a blocked token is
    // not offered another.
    status = token.PinLocked() ? kCKR_PIN_LOCKED : token.Login(*pin);
  } else {
    status = token.Logout();
    // The token is already in the wanted state, and with raise set CheckPINError would otherwise
    // throw for this code.
    if (status == kCKR_USER_NOT_LOGGED_IN) status = kCKR_OK;
  }
  CheckPINError(status, raise);
}

std::string MensagemModuloPKCS11(const CryptoError& e) {
  switch (e.kind()) {
    case CryptoError::Kind::TokenModuleMissing:
      return "Módulo PKCS#11 do token não encontrado: " + e.subject();
    case CryptoError::Kind::TokenModuleInvalid:
      // A nonzero code goes with a module that failed to start and is shown in hexadecimal; zero
      // selects the text for a file that is no PKCS#11 module.
      if (e.code() != 0)
        return "Módulo PKCS#11 do token não pôde ser iniciado: " + e.subject() +
               ". Erro: " + ErroHexa(static_cast<unsigned>(e.code()));
      return "O arquivo " + e.subject() + " não é um módulo PKCS#11 de token";
    case CryptoError::Kind::TokenModuleRefused: return e.what();
    default: return std::string("Falha ao acessar o token: ") + e.what();
  }
}

}  // namespace dfe
