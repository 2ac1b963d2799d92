#pragma once
// Plain routines over the certificate layer: the facts the back-end reads from
// a certificate, the CNPJ or CPF that ICP-Brasil certificates carry in their
// subject alternative name, and PFX import and export.
#include <string>

#include "platform/crypto/CryptoError.h"

#include "platform/types/TDateTime.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/Pkcs12.h"
#include "platform/crypto/SecretText.h"
#include "platform/crypto/TokenStore.h"

namespace dfe {

// Error texts of the key provider codes still named by the messages.
constexpr unsigned kNTE_BAD_KEYSET = 0x80090016u;
constexpr unsigned kNTE_KEYSET_NOT_DEF = 0x80090019u;
constexpr unsigned kNTE_KEYSET_ENTRY_BAD = 0x8009001Au;
std::string GetCryptProviderErrorMsg(unsigned codigo);
// Eight upper-case hexadecimal digits.
std::string ErroHexa(unsigned codigo);

std::string GetSerialNumber(const platform::crypto::Certificate& cert);
std::string GetHashSHA1(const platform::crypto::Certificate& cert);
std::string GetSubjectName(const platform::crypto::Certificate& cert);
std::string GetIssuerName(const platform::crypto::Certificate& cert);
std::string GetDERBase64(const platform::crypto::Certificate& cert);
// Local date-time; 0 without a certificate.
vx::TDateTime GetNotBefore(const platform::crypto::Certificate& cert);
vx::TDateTime GetNotAfter(const platform::crypto::Certificate& cert);
vx::TDateTime UnixParaDataHoraLocal(long long segundos);

// When the bytes are a DER octet string (tag 4), its content; else unchanged.
std::string StripOctetStringTag(const std::string& bytes);
// CNPJ from otherName 2.16.76.1.3.3 (first 14 characters), else the CPF from
// 2.16.76.1.3.1 (11 characters from the 9th on), else "".
std::string GetCNPJFromExtensions(const platform::crypto::Certificate& cert);

// Opens PFX data; the certificate returned has its private key.
platform::crypto::Pkcs12Content PFXDataToCertContextWinApi(const std::string& dados, const std::string& senha);
// PFX data of the certificate with its key and chain, protected by the password.
std::string ExportCertStoreToPFXData(const platform::crypto::Pkcs12Content& cert, const std::string& senha);

// ---- keys on smart cards and tokens (A3), over PKCS#11 ----------------------------

// The PKCS#11 answers the PIN routines tell apart.
constexpr unsigned long kCKR_OK = 0x000;
constexpr unsigned long kCKR_PIN_INCORRECT = 0x0A0;
constexpr unsigned long kCKR_PIN_INVALID = 0x0A1;
constexpr unsigned long kCKR_PIN_LEN_RANGE = 0x0A2;
constexpr unsigned long kCKR_PIN_LOCKED = 0x0A4;
constexpr unsigned long kCKR_USER_ALREADY_LOGGED_IN = 0x100;
constexpr unsigned long kCKR_USER_NOT_LOGGED_IN = 0x101;

inline constexpr const char* kPINErrado = "O cartão não pode ser acessado porque o PIN errado foi apresentado.";
inline constexpr const char* kPINBloqueado =
    "O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido";

// Whether the key of a token certificate lives in hardware: on this system
// every key reached through a PKCS#11 module is one the module keeps and uses
// itself, so a token certificate is hardware; a key in memory (a PFX file's) is
// not. A token that hides its keys until the PIN is given cannot be asked and
// counts as hardware.
bool GetProviderIsHardware(const platform::crypto::TokenCertificate& token);
// True for a certificate whose key is on a token, false for one with its key
// in memory; without a key anywhere raises GetCryptProviderErrorMsg.
bool CertIsHardware(const platform::crypto::Pkcs12Content& cert, const platform::crypto::TokenCertificate* token);
// Success and "already logged in" are no error; a wrong PIN (also one of a
// length or form the token refuses) and a blocked PIN raise their texts; any
// other answer raises "Falha ao Definir PIN do Certificado. Erro: " + the code
// when raise is set and is ignored otherwise.
void CheckPINError(unsigned long status, bool raise);
// Hands the PIN to the token (C_Login); with no PIN (null) clears it
// (C_Logout, "not logged in" being no error). The answer goes to
// CheckPINError. A token that reports its PIN blocked is not asked again.
void SetCertificatePIN(const platform::crypto::TokenCertificate& token, const platform::crypto::SecretText* pin,
                       bool raise);
// The text for a module that cannot be opened.
std::string MensagemModuloPKCS11(const platform::crypto::CryptoError& e);

}  // namespace dfe
