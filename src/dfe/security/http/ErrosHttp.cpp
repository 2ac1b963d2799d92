/*
 * Turns a failure of the HTTPS layer into a Windows HTTP error number, and such a number into the
 * Portuguese text shown for it. A transport keeps what CodigoErroHttp returns for an exchange and
 * later passes it to GetWinInetError, which looks in a fixed table first and falls back on the
 * caller's text. No state is kept here, so the functions need no order of calls.
 */
#include "dfe/security/http/ErrosHttp.h"

namespace dfe {

using platform::http::HttpsFailure;

int CodigoErroHttp(HttpsFailure falha) {
  switch (falha) {
    case HttpsFailure::None: return 0;
    case HttpsFailure::TimedOut: return kErroTimeOut;
    case HttpsFailure::ResolveFailed: return kErroNomeServidor;
    case HttpsFailure::ConnectFailed: return kErroConexaoFalhou;
    case HttpsFailure::ConnectionLost: return kErroConexaoEncerrada;
    case HttpsFailure::TlsHandshake: return kErroCanalSeguro;
    case HttpsFailure::UntrustedServer: return kErroRaizNaoConfiavel;
    case HttpsFailure::BadServerCertificate: return kErroCertificadoServidor;
    case HttpsFailure::ClientCertificate: return kErroChavePrivada;
    case HttpsFailure::Redirected: return kErroRedirecionamento;
    case HttpsFailure::ReplyTooLarge: return kErroRespostaInvalida;
    // 12004 has no entry in TextoTabela, so for this failure the message rests on the text the
    // caller supplies.
    case HttpsFailure::Other: return kErroErroInterno;
  }
  // Reached only by a value outside the enumerators above; it counts as an internal error, since 0
  // would read as no failure.
  return kErroErroInterno;
}

namespace {
std::string TextoTabela(int codigo) {
  switch (codigo) {
    case 12002: return "TimeOut de Requisição";
    case 12007: return "O nome do servidor não pode ser resolvido";
    case 12029: return "Conexão com o Servidor falhou";
    case 12030:
      return "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL incompatível foi "
             "encontrado";
    case 12031: return "A conexão com o servidor foi redefinida";
    case 12045: return "Certificado raiz não é confiável pelo provedor de confiança";
    case 12057:
      return "Revogação do Certificado não pode ser verificada porque o servidor de revogação está offline";
    case 12152: return "Resposta do servidor inválida ou acima do tamanho permitido";
    case 12156: return "Redirecionamento recusado: um envio ao webservice nunca segue outro endereço";
    case 12157: return "Erro relacionado ao Canal Seguro";
    case 12175:
      return "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) enviado pelo "
             "servidor";
    case 12185:
      return "O contexto para o certificado de cliente SSL não tem uma chave privada associada a ele. O "
             "certificado de cliente pode ter sido importado para o computador sem a chave privada";
    case 12186: return "Falha ao obter a Chave Privada do Certificado para comunicação segura";
    // Empty marks an unknown code and makes GetWinInetError take the caller's text.
    default: return "";
  }
}
}  // namespace

std::string GetWinInetError(int codigo, const std::string& textoSistema) {
  std::string texto = TextoTabela(codigo);
  if (texto.empty()) texto = textoSistema;
  // Done before the empty test below, so a nonzero code is reported even without a text: 12004
  // alone gives "Erro: 12004 - ", and 12002 gives "Erro: 12002 - TimeOut de Requisição".
  if (codigo != 0) texto = std::to_string(codigo) + " - " + texto;
  if (!texto.empty()) texto = "Erro: " + texto;
  return texto;
}

}  // namespace dfe
