// The SOAP template end to end against the local HTTPS peer: envelope,
// headers, action, client certificate, exchange files, and every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "HttpsPeer.h"
#include "TestPki.h"
#include "dfe/base/EZORoDFeExceptionTimeOut.h"
#include "dfe/core/componente/TDFeWebService.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "dfe/security/http/ErrosHttp.h"
#include "dfe/xml/XmlHtml.h"

namespace {

using namespace dfe;
using fxtest::HttpsPeer;
namespace fs = std::filesystem;

const std::string kNs = "http://www.portalfiscal.inf.br/cte";
const std::string kDados =
    "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<xServ>STATUS</xServ></consStatServCTe>";
const std::string kAcao = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT";

class ComponenteCTeTeste : public TZORoDFe {
 public:
  std::string GetNameSpaceURI() override { return kNs; }
  std::string GetNomeModeloDFe() override { return "CTe"; }
};

// A service driven by its public fields: a test changes them before Executar, and the Definir
// methods copy them into what the base class sends. concluidos counts how often the closing step
// ran.
class TServicoTeste : public TDFeWebService {
 public:
  TServicoTeste(TZORoDFe& o, std::string url) : TDFeWebService(o), endereco(std::move(url)) {
    // With an empty HeaderElement the envelope carries no soap12:Header at all.
    HeaderElement = "";
    BodyElement = "cteDadosMsg";
    ArqEnv = "ped-sta";
    ArqResp = "sta";
  }
  [[nodiscard]] std::string NomeClasse() const override { return "TServicoTeste"; }
  std::string endereco, acao = kAcao, servico = "CTeStatusServicoV4", dados = kDados;
  bool falhaComum = false;
  int concluidos = 0;

 protected:
  void DefinirURL() override { URL = endereco; }
  void DefinirServicoEAction() override {
    // An empty name must stay empty: with the prefix added, the base class would no longer see
    // that the service is undefined.
    Servico = servico.empty() ? "" : GerarPrefixoServico() + servico;
    SoapAction = acao;
  }
  void DefinirDadosMsg() override { DadosMsg = dados; }
  bool TratarResposta() override {
    // Deliberately not one of the component's own exceptions, to show that a common one is turned
    // into theirs, with the text of GerarMensagemErro in front.
    if (falhaComum) throw std::runtime_error("leitura falhou");
    RetWS = ObterConteudoTag(RetornoWS, "retConsStatServCTe", true);
    // Has to follow the extraction into RetWS: a reply without the expected element leaves it
    // empty, and this call turns that into an error before the status is read.
    VerificarRespostaVazia();
    Msg = ObterConteudoTag(RetWS, "xMotivo");
    return ObterConteudoTag(RetWS, "cStat") == "107";
  }
  std::string GerarMensagemLog() override { return "Status: " + Msg; }
  std::string GerarMensagemErro(const std::exception&) override { return "WebService Consulta Status serviço:"; }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>4.00</versaoDados>"; }
  void ConcluirServico() override { ++concluidos; }
};

class WebService : public ::testing::Test {
 protected:
  void SetUp() override {
    // Proxy settings on the machine running the tests could otherwise divert the requests meant
    // for the local peer.
    for (const char* v : {"https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
    raiz_ = fs::path(FX_TEST_TMP) / "webservice" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The folder is removed and not made again, so any file found later was written by the call
    // under test. Arquivos() counts a missing folder as empty.
    fs::remove_all(raiz_);
    dfe_ = TZORoDFe::Criar<ComponenteCTeTeste>();
    auto& c = dfe_->Configuracoes();
    c.Geral().SetSSLLib(libWinCrypt);
    c.Certificados().SetArquivoPFX(fxtest::TestCert("client.p12"));
    c.Certificados().SetSenha("1234");
    c.WebServices().SetArquivoCA(fxtest::TestCert("ca.pem"));
    c.WebServices().SetTimeOut(1500);
    c.Arquivos().SetPathSalvar(raiz_.string());
  }
  std::vector<std::string> Arquivos() const {
    std::vector<std::string> n;
    if (fs::exists(raiz_))
      for (const auto& e : fs::directory_iterator(raiz_)) n.push_back(e.path().filename().string());
    // Directory iteration has no defined order; sorting makes the list the same on every run.
    std::sort(n.begin(), n.end());
    return n;
  }
  static std::string Erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const EZORoDFeException& e) {
      return e.what();
    }
    return "";
  }
  fs::path raiz_;
  std::unique_ptr<ComponenteCTeTeste> dfe_;
};

TEST_F(WebService, ChamadaCompleta) {
  HttpsPeer peer;
  // Salvar adds the two SOAP envelopes to the saved files. The request and the reply are saved
  // without it, as the failure tests show with their counts of 1 and 2.
  dfe_->Configuracoes().WebServices().Salvar = true;
  TServicoTeste s(*dfe_, peer.Url("/ws/ok"));
  std::vector<std::string> log;
  dfe_->OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  ASSERT_TRUE(s.Executar());
  EXPECT_EQ(s.Msg, "Servico em Operacao");
  EXPECT_EQ(s.concluidos, 1);

  // The body is compared as exact text, so a change in attribute order, namespaces or spacing
  // breaks this test.
  const std::string envelope =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
      "<soap12:Body><cteDadosMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4\">" +
      kDados + "</cteDadosMsg></soap12:Body></soap12:Envelope>";
  const auto reqs = peer.Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].body, envelope);
  EXPECT_EQ(reqs[0].Header("Content-Type"), "application/soap+xml; charset=utf-8");
  EXPECT_EQ(reqs[0].Header("SOAPAction"), "\"" + kAcao + "\"");
  EXPECT_EQ(reqs[0].Header("User-Agent"), "WinHTTP ZORo/1.0");
  EXPECT_NE(reqs[0].client.find("11222333000181"), std::string::npos);

  // Request, reply and both envelopes, each named by a 14-digit stamp.
  const auto nomes = Arquivos();
  ASSERT_EQ(nomes.size(), 4u);
  const std::regex forma(R"(\d{14}-(ped-sta|ped-sta-soap|sta|sta-soap)\.xml)");
  for (const auto& n : nomes) EXPECT_TRUE(std::regex_match(n, forma)) << n;
  for (const auto& n : nomes) {
    const std::string t = fxtest::ReadWholeFile((raiz_ / n).string());
    // This test must come before the next one, because a name ending in "-ped-sta.xml" also
    // contains "-sta.xml". The envelope files match neither and have only their names checked.
    if (n.find("-ped-sta.xml") != std::string::npos) {
      EXPECT_EQ(t, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + kDados);
    } else if (n.find("-sta.xml") != std::string::npos) {
      EXPECT_NE(t.find("<retConsStatServCTe"), std::string::npos);
    }
  }
  EXPECT_EQ(log.front(), "Inicio TServicoTeste");
  EXPECT_EQ(log.back(), "Status: Servico em Operacao");
}

TEST_F(WebService, CabecalhoEAcaoSemNome) {
  HttpsPeer peer;
  TServicoTeste s(*dfe_, peer.Url("/ws/ok"));
  s.HeaderElement = "cteCabecMsg";
  // An asterisk asks for a call without the SOAPAction header and leaves the field empty
  // afterwards. An action left empty from the start is refused instead.
  s.acao = "*";
  ASSERT_TRUE(s.Executar());
  const auto r = peer.Requests().at(0);
  EXPECT_NE(r.body.find("<soap12:Header><cteCabecMsg xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/"
                        "CTeStatusServicoV4\"><cUF>35</cUF><versaoDados>4.00</versaoDados></cteCabecMsg>"
                        "</soap12:Header><soap12:Body>"),
            std::string::npos)
      << r.body;
  EXPECT_EQ(r.Header("SOAPAction"), "");
  EXPECT_EQ(s.SoapAction, "");
}

TEST_F(WebService, PreparoIncompleto) {
  // Each row blanks one value, and the error must name that value and the class. The calls fail
  // during preparation, so nothing contacts the address on port 1.
  struct Caso {
    const char* url;
    const char* servico;
    const char* acao;
    const char* erro;
  } casos[] = {
      {"", "X", "a", "URL não definida para: TServicoTeste"},
      {"https://127.0.0.1:1/", "", "a", "Servico não definido para: TServicoTeste"},
      {"https://127.0.0.1:1/", "X", "", "SoapAction não definido para: TServicoTeste"},
  };
  for (const auto& k : casos) {
    TServicoTeste s(*dfe_, k.url);
    s.servico = k.servico;
    s.acao = k.acao;
    EXPECT_EQ(Erro([&] { s.Executar(); }), k.erro);
    EXPECT_EQ(s.concluidos, 0);  // nothing to conclude before the call is prepared
  }
  // Used directly, the base class stops at its first unimplemented step, DefinirURL.
  TDFeWebService base(*dfe_);
  EXPECT_EQ(Erro([&] { base.Executar(); }), "DefinirURL não implementado para: TDFeWebService");
  EXPECT_TRUE(Arquivos().empty());
}

TEST_F(WebService, RespostasDeFalha) {
  HttpsPeer peer;
  // The expected text is only a beginning, since what follows the URL label is not fixed here. In
  // the last row the reply itself is good and the failure comes from TratarResposta.
  struct Caso {
    const char* caminho;
    bool falhaComum;
    std::string inicio;
    bool respostaSalva;
  } casos[] = {
      {"/ws/fault", false, "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ", false},
      {"/ws/redirect", false, "Erro Interno: 12156\r\nErro HTTP: 302\r\nURL: ", false},
      {"/ws/drop", false, "Erro Interno: 12030\r\nErro HTTP: 0\r\nURL: ", false},
      {"/ws/empty", false, "Erro ao obter resposta do webservice.", true},
      {"/ws/notxml", false, "Erro ao obter resposta do webservice.\r\nisto nao e xml", true},
      {"/ws/ok", true, "WebService Consulta Status serviço:\r\nleitura falhou", true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caminho);
    // Emptied for each row, or files of the previous one would be counted below.
    fs::remove_all(raiz_);
    TServicoTeste s(*dfe_, peer.Url(k.caminho));
    s.falhaComum = k.falhaComum;
    const std::string erro = Erro([&] { s.Executar(); });
    EXPECT_EQ(erro.substr(0, k.inicio.size()), k.inicio) << erro;
    // Once the call has been prepared, the closing step runs exactly once even though the call
    // fails.
    EXPECT_EQ(s.concluidos, 1);
    EXPECT_TRUE(s.CorpoEnviado);  // every one of these reached the peer
    // The request is on disk; the reply only when one was received.
    const auto nomes = Arquivos();
    EXPECT_EQ(nomes.size(), k.respostaSalva ? 2u : 1u);
  }
}

TEST_F(WebService, TempoEsgotado) {
  HttpsPeer peer;
  TServicoTeste s(*dfe_, peer.Url("/ws/slow"));
  // Caught by its own type because Erro would give back only the text, and callers can tell a
  // time-out by the exception's class.
  try {
    s.Executar();
    FAIL() << "no time-out";
  } catch (const EZORoDFeExceptionTimeOut& e) {
    EXPECT_STREQ(e.what(), "Connection Time Out");
  }
}

TEST_F(WebService, CanalSeguroRecusado) {
  struct Caso {
    const char* nome;
    HttpsPeer::Modo modo;
    bool certificado;
    int interno;
  } casos[] = {
      {"sem certificado", HttpsPeer::Modo::Normal, false, kErroCanalSeguro},
      {"servidor não confiável", HttpsPeer::Modo::NaoConfiavel, true, kErroRaizNaoConfiavel},
      {"servidor só TLS 1.0", HttpsPeer::Modo::Tls10, true, kErroCanalSeguro},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    HttpsPeer peer(k.modo);
    // Set on every row, because the component is shared by all of them and would keep the value of
    // the row before.
    dfe_->SSL().UseCertificateHTTP = k.certificado;
    TServicoTeste s(*dfe_, peer.Url("/ws/ok"));
    const std::string erro = Erro([&] { s.Executar(); });
    // The row without a certificate is left out: the peer is the one refusing, and under TLS 1.3 a
    // client may already have sent its data when that refusal arrives.
    if (k.modo != HttpsPeer::Modo::Normal) {
      EXPECT_FALSE(s.CorpoEnviado);  // refused before the request left
    }
    const std::string inicio = "Erro Interno: " + std::to_string(k.interno) + "\r\nErro HTTP: 0\r\nURL: " +
                               peer.Url("/ws/ok") + "\r\n" + GetWinInetError(k.interno);
    EXPECT_EQ(erro.substr(0, inicio.size()), inicio) << erro;
  }
}

TEST_F(WebService, ValidadeDoCertificado) {
  auto& cert = dfe_->Configuracoes().Certificados();
  cert.SetArquivoPFX(fxtest::PkiFile("vencido.pfx"));
  int envios = 0;
  // The hook takes the place of the real transport, so the address is not contacted and envios
  // shows whether the call got as far as sending.
  dfe_->OnTransmit = [&](const std::string&, const std::string&, const std::string&, const std::string&,
                         std::string& resposta, int& http, int&) {
    ++envios;
    resposta = "<retConsStatServCTe><cStat>107</cStat></retConsStatServCTe>";
    http = 200;
  };
  TServicoTeste s(*dfe_, "https://127.0.0.1:1/ws/ok");
  EXPECT_EQ(Erro([&] { s.Executar(); }), "Data de Validade do Certificado já expirou: 31/12/2020");
  // The expiry date is checked before transmission: the expired certificate stops the call with
  // nothing sent.
  EXPECT_EQ(envios, 0);
  cert.VerificarValidade = false;
  EXPECT_TRUE(s.Executar());
  EXPECT_EQ(envios, 1);
  // No certificate named at all: nothing to check.
  cert.VerificarValidade = true;
  cert.SetArquivoPFX("");
  EXPECT_TRUE(s.Executar());
}

TEST_F(WebService, GanchosDeTransmissao) {
  TServicoTeste s(*dfe_, "https://127.0.0.1:1/ws/ok");
  int codigo = 0, tentativas = 0;
  std::string enviado;
  // codigo is captured by reference, so each row decides which internal error the hook reports.
  // The reply is filled in every time, which shows that a code other than 0 wins over a good
  // reply.
  dfe_->OnTransmit = [&](const std::string& dados, const std::string&, const std::string&, const std::string&,
                         std::string& resposta, int&, int& interno) {
    ++tentativas;
    enviado = dados;
    interno = codigo;
    resposta = "<retConsStatServCTe><cStat>107</cStat></retConsStatServCTe>";
  };
  struct Caso {
    int codigo;
    bool tempo;
    const char* erro;
  } casos[] = {{10060, true, "Connection Time Out"}, {kErroTimeOut, true, "Connection Time Out"},
               {5, false, "Erro ao Transmitir"}};
  // The codes 10060 and kErroTimeOut must both raise the time-out class; 5, as an ordinary
  // failure, must raise the general one.
  for (const auto& k : casos) {
    codigo = k.codigo;
    bool eTempo = false;
    std::string erro;
    try {
      s.Executar();
    } catch (const EZORoDFeExceptionTimeOut& e) {
      eTempo = true;
      erro = e.what();
    } catch (const EZORoDFeException& e) {
      erro = e.what();
    }
    EXPECT_EQ(eTempo, k.tempo) << k.codigo;
    EXPECT_EQ(erro, k.erro);
  }
  // An unsigned envelope is sent with the UTF-8 declaration.
  EXPECT_EQ(enviado.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope", 0), 0u);

  // The error hook may ask for one more attempt.
  tentativas = 0;
  codigo = 5;
  dfe_->OnTransmitError = [&](int, int interno, const std::string&, const std::string&, const std::string&,
                              bool& retentar, bool&) {
    EXPECT_EQ(interno, 5);
    retentar = true;
    // Clearing the code lets the second attempt succeed, which gives the two attempts counted
    // below.
    codigo = 0;
  };
  EXPECT_TRUE(s.Executar());
  EXPECT_EQ(tentativas, 2);

  // A signed request is taken as UTF-8 already and left as it is.
  s.dados = "<a><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></a>";
  dfe_->OnTransmitError = nullptr;
  EXPECT_TRUE(s.Executar());
  EXPECT_EQ(enviado.rfind("<soap12:Envelope", 0), 0u);
}

TEST_F(WebService, GanchoDeLogNaoEngoleErro) {
  HttpsPeer peer;
  // Marking the log entry as handled concerns the log alone; the error must still reach the
  // caller.
  dfe_->OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
  TServicoTeste s(*dfe_, peer.Url("/ws/empty"));
  EXPECT_EQ(Erro([&] { s.Executar(); }), "Erro ao obter resposta do webservice.");
}

TEST_F(WebService, ArqEnvVazioNaoSalvaPedido) {
  HttpsPeer peer;
  // Even with the envelopes asked for, empty ArqEnv and ArqResp leave no name to save under, so
  // none of the four files is written.
  dfe_->Configuracoes().WebServices().Salvar = true;
  TServicoTeste s(*dfe_, peer.Url("/ws/ok"));
  s.ArqEnv = "";
  s.ArqResp = "";
  ASSERT_TRUE(s.Executar());
  EXPECT_TRUE(Arquivos().empty());
}

}  // namespace
