// The facade's HTTPS transport against a local peer with mutual TLS from the
// test CA: what reaches the peer, what each failure gives back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HttpsPeer.h"
#include "OuvinteTcp.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/TDFeSSL.h"
#include "dfe/security/http/ErrosHttp.h"
#include "dfe/security/http/TDFeHttpWinHttp.h"

namespace {

using fxtest::HttpsPeer;

// The accented letters take two bytes each in UTF-8, so comparing the received body with this text
// also shows that no conversion happened on the way.
const std::string kEnvelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><x>ação</x></soap12:Body>"
    "</soap12:Envelope>";

// Holds a facade ready for mutual TLS. Each test creates its own peer, because the peer's mode is
// chosen at construction and its request list has to start empty.
class TransporteHttps : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's proxy variables must not steer these exchanges.
    for (const char* v : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY",
                          "no_proxy", "NO_PROXY"})
      unsetenv(v);
    ssl_.SetSSLCryptLib(dfe::cryWinCrypt);
    ssl_.SetSSLHttpLib(dfe::httpWinHttp);
    ssl_.SetArquivoPFX(fxtest::TestCert("client.p12"));
    ssl_.SetSenha("1234");
    // The peer's certificate is issued by the test CA, so the handshake succeeds only while this
    // file is given; CanalSeguroRecusado shows the failure without it.
    ssl_.ArquivoCA = fxtest::TestCert("ca.pem");
    ssl_.TimeOut = kLimite;
  }

  // Far above what any exchange with the local peer needs on a busy machine;
  // time-outs themselves are met by a peer that never answers.
  static constexpr int kLimite = 60000;

  // Sends the envelope and returns the error text ("" on success).
  std::string Enviar(const std::string& url, std::string* resposta = nullptr, bool validar = true) {
    std::string dados = kEnvelope;
    try {
      // With validar false a reply such as a 500 is returned as text instead of raising an error.
      const std::string r = ssl_.Enviar(dados, url, "urn:acao", "", "", validar);
      // Written only on success, so after a failure the caller's string keeps its earlier value.
      if (resposta) *resposta = r;
    } catch (const dfe::EZORoDFeException& e) {
      // Only the facade's own exception becomes text; another type escapes and fails the test.
      return e.what();
    }
    return "";
  }

  // Also keeps the outcome of the latest send: the tests read HTTPResultCode, InternalErrorCode
  // and CorpoEnviado from it after Enviar returns.
  dfe::TDFeSSL ssl_;
};

TEST_F(TransporteHttps, PostaEnvelopeComCabecalhosECertificadoDoCliente) {
  HttpsPeer peer;
  std::string resposta;
  // Stops the test on failure, since the checks below need a completed exchange.
  ASSERT_EQ(Enviar(peer.Url("/ws/ok"), &resposta), "");
  EXPECT_NE(resposta.find("<cStat>107</cStat>"), std::string::npos);
  EXPECT_EQ(ssl_.HTTPResultCode(), 200);
  EXPECT_EQ(ssl_.InternalErrorCode(), 0);
  EXPECT_TRUE(ssl_.CorpoEnviado());

  const auto reqs = peer.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  const auto& r = reqs[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/ws/ok");
  EXPECT_EQ(r.body, kEnvelope);
  // The media type names its charset once.
  EXPECT_EQ(r.Header("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(r.Header("SOAPAction"), "\"urn:acao\"");
  EXPECT_EQ(r.Header("User-Agent"), "WinHTTP ZORo/1.0");
  EXPECT_EQ(r.Header("Accept-Charset"), "utf-8");
  EXPECT_EQ(r.Header("Host"), "127.0.0.1:" + std::to_string(peer.Port()));
  // The request must not ask for an interim 100 reply, which would hold the body back until the
  // server answered.
  EXPECT_EQ(r.Header("Expect"), "");
  // This is the peer's own record of the client certificate, so it proves the certificate was
  // presented in the handshake and not merely configured.
  EXPECT_NE(r.client.find("RAZAO SOCIAL:11222333000181"), std::string::npos) << r.client;
}

TEST_F(TransporteHttps, TipoComCharsetProprioNaoRecebeOutro) {
  // Built directly on the facade to inspect the header lines; no connection is made.
  dfe::TDFeHttpWinHttp http(ssl_);
  struct Caso {
    std::string tipo, esperado;
  } casos[] = {
      {"application/soap+xml; charset=utf-8", "application/soap+xml; charset=utf-8"},
      {"application/soap+xml; Charset=ISO-8859-1", "application/soap+xml; Charset=ISO-8859-1"},
      {"text/xml", "text/xml; charset=utf-8"},
  };
  for (const auto& c : casos) {
    http.MimeType = c.tipo;
    // A quote inside the action is doubled within the surrounding quotes, so a"b is sent as
    // "a""b".
    http.SoapAction = "a\"b";
    const auto linhas = http.MontarCabecalhos();
    // Positions matter here: the test expects Content-Type as the first line and SOAPAction as the
    // last. A charset is recognised whatever its letter case, so "Charset=ISO-8859-1" gets no
    // second one, while plain "text/xml" gains utf-8.
    EXPECT_EQ(linhas[0], "Content-Type: " + c.esperado);
    EXPECT_EQ(linhas.back(), "SOAPAction: \"a\"\"b\"");
  }
}

// Replies that are read as they are: the transport judges no content.
TEST_F(TransporteHttps, RespostasLidasInteiras) {
  HttpsPeer peer;
  struct Caso {
    const char* caminho;
    bool validar;
    int status;
    const char* trecho;
  } casos[] = {
      {"/ws/empty", true, 200, ""},
      {"/ws/notxml", true, 200, "isto nao e xml"},
      {"/ws/fault", false, 500, "Falha no servidor"},
      // Ten seconds in all, twice the limit, but never silent for long.
      {"/ws/trickle", true, 200, "<cStat>107</cStat>"},
  };
  // Shortened so that the trickled reply outlasts it. That reply still has to arrive whole, so the
  // limit bounds the silence between pieces of data and not the length of the exchange.
  ssl_.TimeOut = 5000;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    // A starting value no reply has, so the empty case proves that an empty body was really handed
    // back.
    std::string resposta = "?";
    ASSERT_EQ(Enviar(peer.Url(c.caminho), &resposta, c.validar), "");
    EXPECT_EQ(ssl_.HTTPResultCode(), c.status);
    // Searching for an empty fragment succeeds in any string, so the empty reply is compared for
    // equality instead.
    if (*c.trecho) EXPECT_NE(resposta.find(c.trecho), std::string::npos);
    else EXPECT_EQ(resposta, "");
  }
}

TEST_F(TransporteHttps, Falhas) {
  HttpsPeer peer;
  // The two codes are independent. A fault has internal code 0 because the exchange completed, a
  // dropped or silent peer has HTTP 0 because no status was received, and the oversized replies
  // keep 200 because the status had arrived before the reply was refused.
  struct Caso {
    const char* caminho;
    int interno;
    int http;
    const char* trecho;
  } casos[] = {
      {"/ws/fault", 0, 500, "Falha no servidor"},
      {"/ws/redirect", dfe::kErroRedirecionamento, 302, "Redirecionamento recusado"},
      {"/ws/drop", dfe::kErroConexaoEncerrada, 0, "foi redefinida ou encerrada"},
      {"/ws/silent", dfe::kErroTimeOut, 0, "TimeOut de Requisição"},
      {"/ws/huge", dfe::kErroRespostaInvalida, 200, "acima do tamanho permitido"},
      {"/ws/headers", dfe::kErroRespostaInvalida, 200, "acima do tamanho permitido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    // Only the peer that never answers meets a short limit.
    ssl_.TimeOut = c.interno == dfe::kErroTimeOut ? 1000 : kLimite;
    const std::string erro = Enviar(peer.Url(c.caminho));
    const std::string inicio = "Erro Interno: " + std::to_string(c.interno) + "\r\nErro HTTP: " +
                               std::to_string(c.http) + "\r\nURL: " + peer.Url(c.caminho) + "\r\n";
    // The whole start of the message is fixed, for example "Erro Interno: 0", "Erro HTTP: 500" and
    // the address on separate lines. Printed text is cut at 300 characters to keep a long message
    // out of the test log.
    EXPECT_EQ(erro.substr(0, inicio.size()), inicio) << erro.substr(0, 300);
    EXPECT_NE(erro.find(c.trecho), std::string::npos) << erro.substr(0, 300);
    EXPECT_EQ(ssl_.InternalErrorCode(), c.interno);
    // The request reached the peer whole before it failed.
    EXPECT_TRUE(ssl_.CorpoEnviado());
  }
  // The redirection was not followed: one request per case, none elsewhere.
  EXPECT_EQ(peer.Requests().size(), std::size(casos));
}

TEST_F(TransporteHttps, RespostaGrandeLimitadaNaoEsgotaMemoria) {
  HttpsPeer peer;
  // A reply refused for its status does appear in the error text, as the /ws/fault case shows; one
  // refused for its size must not, or the message would grow with it.
  const std::string erro = Enviar(peer.Url("/ws/huge"));
  // The refused reply is not carried into the message.
  EXPECT_LT(erro.size(), 4096u) << erro.substr(0, 400);
  EXPECT_EQ(ssl_.InternalErrorCode(), dfe::kErroRespostaInvalida);
}

// TLS refusals: nothing reaches the service and the body never leaves.
TEST_F(TransporteHttps, CanalSeguroRecusado) {
  // Each row breaks one condition of the handshake: the client's certificate, the server's chain,
  // the CA known to the client, or the protocol version. Both trust failures give one code, and
  // the other two share the general secure-channel code.
  struct Caso {
    const char* nome;
    HttpsPeer::Modo modo;
    bool comCertificado;
    bool comCA;
    int interno;
  } casos[] = {
      {"sem certificado do cliente", HttpsPeer::Modo::Normal, false, true, dfe::kErroCanalSeguro},
      {"servidor fora da cadeia confiável", HttpsPeer::Modo::NaoConfiavel, true, true, dfe::kErroRaizNaoConfiavel},
      {"autoridade de teste não informada", HttpsPeer::Modo::Normal, true, false, dfe::kErroRaizNaoConfiavel},
      {"servidor só TLS 1.0", HttpsPeer::Modo::Tls10, true, true, dfe::kErroCanalSeguro},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    HttpsPeer peer(c.modo);
    // The PFX stays configured; this switch alone decides whether it is presented, so the first
    // row differs from a working setup in nothing else.
    ssl_.UseCertificateHTTP = c.comCertificado;
    ssl_.ArquivoCA = c.comCA ? fxtest::TestCert("ca.pem") : "";
    const std::string erro = Enviar(peer.Url("/ws/ok"));
    // Including the line break in the prefix keeps a longer number that starts with the same
    // digits from passing.
    EXPECT_EQ(erro.rfind("Erro Interno: " + std::to_string(c.interno) + "\r\n", 0), 0u) << erro;
    EXPECT_NE(erro.find(dfe::GetWinInetError(c.interno)), std::string::npos) << erro;
    // The handshake fails before any HTTP is exchanged, so the peer has no request to record.
    EXPECT_TRUE(peer.Requests().empty());
  }
}

TEST_F(TransporteHttps, ServidorAusenteNadaEnviado) {
  int porta;
  {
    // Opened only to obtain a port number; the peer is destroyed at the end of the block, so the
    // send below finds nobody listening there.
    HttpsPeer peer;
    porta = peer.Port();
  }
  const std::string erro = Enviar("https://127.0.0.1:" + std::to_string(porta) + "/ws/ok");
  EXPECT_EQ(ssl_.InternalErrorCode(), dfe::kErroConexaoFalhou) << erro;
  // Tells a caller that the service cannot have processed the document, unlike the failures in
  // Falhas, where the body had left.
  EXPECT_FALSE(ssl_.CorpoEnviado());
}

TEST_F(TransporteHttps, EnderecoSemHttpsNaoConecta) {
  // A listener on the very port named in the addresses, so an attempt to connect despite the bad
  // scheme would be noticed.
  fxtest::OuvinteTcp ouvinte;
  const std::string hostPorta = "127.0.0.1:" + std::to_string(ouvinte.Porta());
  // Covers a wrong scheme in both letter cases, another protocol, no scheme at all, and the right
  // scheme with no host after it.
  for (const std::string& url : {"http://" + hostPorta + "/ws/ok", "HTTP://" + hostPorta + "/ws/ok",
                                 "ftp://" + hostPorta + "/ws/ok", hostPorta + "/ws/ok", std::string("https://")}) {
    SCOPED_TRACE(url);
    const std::string erro = Enviar(url);
    EXPECT_NE(erro.find("not an https address: " + url), std::string::npos) << erro;
    EXPECT_FALSE(ssl_.CorpoEnviado());
    EXPECT_FALSE(ouvinte.Conectaram()) << "a connection was made";
  }
}

TEST_F(TransporteHttps, ProxyConfigurado) {
  HttpsPeer servidor;
  HttpsPeer proxy(HttpsPeer::Modo::Proxy);
  // The expected value is the word Basic followed by the base64 form of user, colon and password,
  // sent to the proxy with the CONNECT request.
  struct Caso {
    const char* usuario;
    const char* senha;
    const char* autorizacao;
  } casos[] = {
      {"fulano", "segredo", "Basic ZnVsYW5vOnNlZ3JlZG8="},
      // A blank user sends no credentials, even with a password.
      {"  ", "segredo", ""},
  };
  ssl_.ProxyHost = "127.0.0.1";
  ssl_.ProxyPort = std::to_string(proxy.Port());
  for (const auto& c : casos) {
    ssl_.ProxyUser = c.usuario;
    ssl_.ProxyPass = c.senha;
    ASSERT_EQ(Enviar(servidor.Url("/ws/ok")), "");
    // The list grows over the loop, so the last entry is the tunnel of the current case.
    const auto tuneis = proxy.Requests();
    ASSERT_FALSE(tuneis.empty());
    EXPECT_EQ(tuneis.back().method, "CONNECT");
    // The proxy is told only the host and port; the path and body travel inside the tunnel to the
    // server.
    EXPECT_EQ(tuneis.back().path, "127.0.0.1:" + std::to_string(servidor.Port()));
    EXPECT_EQ(tuneis.back().proxyAuthorization, c.autorizacao);
  }
  EXPECT_EQ(servidor.Requests().size(), 2u);
}

// The proxy's port as the settings hold it, whole and in range or refused
// before any connection: "3128x" is no port 3128, "3128.5" no port at all.
TEST_F(TransporteHttps, PortaDoProxyQueNaoEUmNumeroRecusadaSemConectar) {
  HttpsPeer servidor;
  fxtest::OuvinteTcp proxy;
  const std::string porta = std::to_string(proxy.Porta());
  ssl_.ProxyHost = "127.0.0.1";
  // The first three texts begin with the listener's real port, so a parser that stopped at the
  // first odd character would connect to it and be caught below. 99999 lies above the highest
  // port, 65535.
  for (const std::string& texto :
       std::vector<std::string>{porta + "x", porta + ".5", porta + ",0 ", "+" + porta + "9", "99999", "-1", "porta"}) {
    SCOPED_TRACE(texto);
    ssl_.ProxyPort = texto;
    const std::string erro = Enviar(servidor.Url("/ws/ok"));
    EXPECT_NE(erro.find("Porta do proxy inválida: \""), std::string::npos) << erro;
    EXPECT_FALSE(ssl_.CorpoEnviado());
    EXPECT_FALSE(proxy.Conectaram()) << "a connection was made";
  }
  // A refused proxy port must not fall back to a direct connection, which would reach this server.
  EXPECT_TRUE(servidor.Requests().empty());
}

TEST_F(TransporteHttps, SemProxyConfiguradoUsaOProxyDoUsuario) {
  HttpsPeer servidor;
  HttpsPeer proxy(HttpsPeer::Modo::Proxy);
  // Set for this process and left in place at the end; SetUp clears it before the next test of
  // this fixture.
  setenv("https_proxy", ("http://127.0.0.1:" + std::to_string(proxy.Port())).c_str(), 1);
  ASSERT_EQ(Enviar(servidor.Url("/ws/ok")), "");
  EXPECT_EQ(proxy.Requests().size(), 1u);
  // no_proxy exempts the host.
  setenv("no_proxy", "127.0.0.1", 1);
  ASSERT_EQ(Enviar(servidor.Url("/ws/ok")), "");
  // Still one: the second send went straight to the server, which the total of two requests there
  // confirms.
  EXPECT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(servidor.Requests().size(), 2u);
}

TEST_F(TransporteHttps, DownloadSemCertificadoSegueRedirecionamento) {
  HttpsPeer peer(HttpsPeer::Modo::SemCertificadoCliente);
  ssl_.UseCertificateHTTP = false;
  const std::string r = ssl_.HTTPGet(peer.Url("/ws/redirect-here"));
  EXPECT_NE(r.find("<cStat>107</cStat>"), std::string::npos);
  // The redirection and its target each count as a request. A shorter list stops the test here,
  // before the second entry is read.
  ASSERT_EQ(peer.Requests().size(), 2u);
  EXPECT_EQ(peer.Requests()[1].path, "/ws/ok");
  // With the company certificate attached, the same redirection is refused.
  ssl_.UseCertificateHTTP = true;
  EXPECT_THROW((void)ssl_.HTTPGet(peer.Url("/ws/redirect-here")), std::exception);
  EXPECT_EQ(ssl_.InternalErrorCode(), dfe::kErroRedirecionamento);
  // Only the redirecting address was asked again. Following it would have made the count 4.
  EXPECT_EQ(peer.Requests().size(), 3u);
}

TEST(SeletorHttp, ClasseDoBackEnd) {
  struct Caso {
    dfe::TSSLHttpLib lib;
    const char* classe;
  } casos[] = {{dfe::httpWinHttp, "TDFeHttpWinHttp"},
               {dfe::httpWinINet, "TDFeHttpWinHttp"},
               {dfe::httpNone, "TDFeSSLHttpClass"},
               {dfe::httpOpenSSL, "TDFeSSLHttpClass"}};
  for (const auto& c : casos) {
    dfe::TDFeSSL ssl;
    // Starts from a different option so that the next call is a real change: httpNone is reached
    // from httpWinHttp, the others from httpNone.
    ssl.SetSSLHttpLib(c.lib == dfe::httpNone ? dfe::httpWinHttp : dfe::httpNone);
    ssl.SetSSLHttpLib(c.lib);
    // Two options share one transport class, while httpNone and httpOpenSSL leave the base class
    // in place.
    EXPECT_EQ(ssl.SSLHttpClass().ClassName(), c.classe);
  }
}

TEST(ErrosHttp, TextoDoCodigo) {
  // The library's text is used only for a code without a text of its own: 12045 ignores "detalhe",
  // while 12004 shows what it was given. With neither, as for 12999, the message ends after the
  // dash and space, and code 0 gives no text at all.
  struct Caso {
    int codigo;
    const char* sistema;
    const char* texto;
  } casos[] = {
      {12002, "", "Erro: 12002 - TimeOut de Requisição"},
      {12045, "detalhe", "Erro: 12045 - Certificado raiz não é confiável pelo provedor de confiança"},
      {12999, "", "Erro: 12999 - "},
      {12004, "falha da biblioteca", "Erro: 12004 - falha da biblioteca"},
      {0, "", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(dfe::GetWinInetError(c.codigo, c.sistema), c.texto);
}

}  // namespace
