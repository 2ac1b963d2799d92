/*
 * Declares one-byte enumerations for libraries, digests, certificates and protocols, and the
 * functions that name four of them. Members count up from zero without gaps and the name functions
 * use that number as a table index, so a member inserted or moved here must be inserted or moved
 * in its name table too.
 */
#pragma once
// Enumerations of the security facade and its back-ends, with the member names
// used in messages.
#include <cstdint>
#include <string>

namespace dfe {

enum TSSLLib : std::uint8_t { libNone, libOpenSSL, libCapicom, libCapicomSoap, libWinCrypt, libCustom };
enum TSSLCryptLib : std::uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt, cryCNGCrypt };
enum TSSLHttpLib : std::uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib : std::uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLTipoCertificado : std::uint8_t { tpcDesconhecido, tpcA1, tpcA3 };
enum TSSLDgst : std::uint8_t { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TSSLHashOutput : std::uint8_t { outHexa, outBase64, outBinary };
enum TSSLStoreLocation : std::uint8_t { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLC14NMode : std::uint8_t { cmC14N_1_0, cmC14N_EXCLUSIVE };
enum TSSLType : std::uint8_t { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

// Empty for a value past dgstSHA512; dgstSHA and dgstSHA1 are separate members with separate
// names.
std::string NomeSSLDgst(TSSLDgst d);
std::string NomeSSLCryptLib(TSSLCryptLib v);
std::string NomeSSLHttpLib(TSSLHttpLib v);
std::string NomeSSLXmlSignLib(TSSLXmlSignLib v);

}  // namespace dfe
