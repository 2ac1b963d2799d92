#pragma once
// Plain routines over the certificate layer: the facts the back-end reads from
// a certificate, the CNPJ or CPF that ICP-Brasil certificates carry in their
// subject alternative name, and PFX import and export.
#include <string>

#include "platform/types/TDateTime.h"
#include "platform/crypto/Certificate.h"
#include "platform/crypto/Pkcs12.h"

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

}  // namespace dfe
