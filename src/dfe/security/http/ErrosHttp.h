#pragma once
// The transport's error codes keep the numbers of the Windows HTTP layer the
// program's messages and stored logs were written against; libcurl failures
// are mapped onto them.
#include <string>

#include "platform/http/HttpsResponse.h"

namespace dfe {

// Codes with a text of their own.
inline constexpr int kErroTimeOut = 12002;
inline constexpr int kErroErroInterno = 12004;
inline constexpr int kErroNomeServidor = 12007;
inline constexpr int kErroConexaoFalhou = 12029;
inline constexpr int kErroConexaoEncerrada = 12030;
inline constexpr int kErroRaizNaoConfiavel = 12045;
inline constexpr int kErroRespostaInvalida = 12152;
inline constexpr int kErroRedirecionamento = 12156;
inline constexpr int kErroCanalSeguro = 12157;
inline constexpr int kErroCertificadoServidor = 12175;
inline constexpr int kErroChavePrivada = 12185;
// The socket time-out code the SOAP template also treats as a time-out.
inline constexpr int kErroSocketTimeOut = 10060;

int CodigoErroHttp(platform::http::HttpsFailure falha);

// "Erro: <code> - <text>"; textoSistema stands in for the system's own text
// of a code the table does not know. Empty for code 0 without a text.
std::string GetWinInetError(int codigo, const std::string& textoSistema = "");

}  // namespace dfe
