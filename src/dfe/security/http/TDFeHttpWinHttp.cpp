#include "dfe/security/http/TDFeHttpWinHttp.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "dfe/security/base/TDFeSSLBase.h"
#include "dfe/security/http/ErrosHttp.h"
#include "dfe/security/http/EZORoWinReqResp.h"
#include "platform/crypto/Pkcs12.h"
#include "platform/types/InteiroTexto.h"

namespace dfe {

namespace {

std::string Minusculas(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool Vazio(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

std::vector<std::string> TDFeHttpWinHttp::MontarCabecalhos() const {
  THttpHeader h;
  for (const auto& l : HeaderReq.Lines()) h.AddText(l);
  const std::string charsets = "utf-8";
  if (!MimeType.empty()) {
    // The facade's default type already names its charset; a second
    // "charset" parameter makes a malformed media type.
    std::string tipo = MimeType;
    if (Minusculas(tipo).find("charset=") == std::string::npos) tipo += "; charset=" + charsets;
    h.AddHeader("Content-Type", tipo);
  }
  h.AddHeader("Accept-Charset", charsets);
  if (!SoapAction.empty()) {
    std::string acao;
    for (char c : SoapAction) {
      acao += c;
      if (c == '"') acao += '"';
    }
    h.AddHeader("SOAPAction", "\"" + acao + "\"");
  }
  return h.Lines();
}

void TDFeHttpWinHttp::Execute() {
  TDFeSSLHttpClass::Execute();  // clears the reply and both codes
  FDetalheErro.clear();
  CorpoEnviado = false;

  platform::http::HttpsRequest req;
  req.method = Method.empty() ? "GET" : Method;
  std::transform(req.method.begin(), req.method.end(), req.method.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  req.url = URL;
  req.headers = MontarCabecalhos();
  req.body = DataReq.str();
  req.userAgent = kUserAgent;
  if (FSSL.UseCertificateHTTP) {
    if (const platform::crypto::Pkcs12Content* cert = FSSL.CertContextWinApi()) {
      req.clientCertificate = cert->certificate;
      req.clientKey = cert->key;
      req.clientChain = cert->others;
    }
  }
  std::error_code ec;
  if (!FSSL.ArquivoCA.empty() && std::filesystem::exists(FSSL.ArquivoCA, ec)) req.extraCaBundle = FSSL.ArquivoCA;
  req.tlsMinimum = FSSL.SSLType == LT_TLSv1_3 ? platform::http::TlsMinimum::Tls1_3
                                               : platform::http::TlsMinimum::Tls1_2;
  if (LimitePeloChamador) {
    // A worker's exchange is ended by its caller's deadline (at most TimeOut,
    // at least a second) and Abortar; its own limit only stands a minute
    // behind, for a stop that came before the exchange began.
    const int limite = std::max(FSSL.TimeOut, 1000) + 60000;
    req.connectTimeoutMs = limite;
    req.inactivityTimeoutMs = limite;
  } else if (FSSL.TimeOut > 0) {
    req.connectTimeoutMs = FSSL.TimeOut;
    req.inactivityTimeoutMs = FSSL.TimeOut;
  }
  if (!Vazio(FSSL.ProxyHost)) {
    req.proxy = FSSL.ProxyHost;
    // The port as typed in the settings, whole or not at all: "8080x" is no
    // port 8080, and a port out of range never reaches the connection.
    int porta = 0;
    const auto inicio = FSSL.ProxyPort.find_first_not_of(" \t");
    const std::string texto =
        inicio == std::string::npos
            ? std::string()
            : FSSL.ProxyPort.substr(inicio, FSSL.ProxyPort.find_last_not_of(" \t") - inicio + 1);
    if (!texto.empty()) {
      const auto lida = vx::InteiroTexto::Ler(texto);
      if (!lida || *lida < 0 || *lida > 65535) {
        // The reason travels as the exchange's own detail, as a refusal of
        // the client does, nothing having been sent.
        FDetalheErro = "Porta do proxy inválida: \"" + texto + "\" (um número de 1 a 65535, ou vazia)";
        throw EZORoWinReqResp(FDetalheErro);
      }
      porta = static_cast<int>(*lida);
    }
    // A proxy named without a port is reached on 80, as the Windows HTTP
    // layer did (libcurl's own default would be 1080).
    if (porta > 0)
      req.proxy += ":" + std::to_string(porta);
    else if (req.proxy.find(':') == std::string::npos)
      req.proxy += ":80";
    req.proxyUser = FSSL.ProxyUser;
    req.proxyPassword = FSSL.ProxyPass;
  }

  // A download without our certificate may follow redirections, as it
  // always did; anything that carries the certificate or a body never does.
  req.followRedirects = req.method == "GET" && req.clientCertificate.Empty();

  const platform::http::HttpsResponse resp = FCliente.Execute(req);
  HTTPResultCode = resp.status;
  InternalErrorCode = CodigoErroHttp(resp.failure);
  CorpoEnviado = resp.bodySentWhole;
  // A reply refused for its size is dropped, not carried into the error text.
  if (resp.failure != platform::http::HttpsFailure::ReplyTooLarge)
    DataResp.write(resp.body.data(), static_cast<std::streamsize>(resp.body.size()));
  if (!resp.Ok()) {
    FDetalheErro = resp.errorText;
    const std::string passo = resp.bodySentWhole ? "Falha ao Receber Resposta. " : "Falha Enviando a Requisição. ";
    throw EZORoWinReqResp(passo + LastErrorDesc());
  }
  HeaderResp.Clear();
  for (const auto& l : resp.headers) HeaderResp.AddText(l);
}

std::string TDFeHttpWinHttp::LastErrorDesc() {
  // libcurl's own detail (which certificate check failed, which alert came)
  // follows the code's text: support needs it to tell one refusal from another.
  std::string texto = GetWinInetError(InternalErrorCode, FDetalheErro);
  if (!FDetalheErro.empty() && texto.find(FDetalheErro) == std::string::npos) texto += " [" + FDetalheErro + "]";
  return texto;
}

}  // namespace dfe
