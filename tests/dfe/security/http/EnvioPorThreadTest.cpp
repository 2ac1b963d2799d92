// Sends on a worker thread watched by the caller (TimeOutPorThread) against the
// local peer: a reply comes back as from a direct send, a failure comes back
// with its text, and a peer that never answers is given up at the caller's
// deadline while the worker stops and ends on its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "HttpsPeer.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/TDFeSSL.h"

namespace {

using fxtest::HttpsPeer;
using Relogio = std::chrono::steady_clock;

const std::string kEnvelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><x>ação</x></soap12:Body>"
    "</soap12:Envelope>";

// Threads of this process, as the kernel lists them.
int Threads() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// Waits (generously: a loaded machine is slow to wind a transfer down) until
// the process is back to the given number of threads.
bool VoltaA(int threads) {
  for (int i = 0; i < 600; ++i) {
    if (Threads() == threads) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return Threads() == threads;
}

std::unique_ptr<dfe::TDFeSSL> Fachada(int limite) {
  auto ssl = std::make_unique<dfe::TDFeSSL>();
  ssl->SetSSLCryptLib(dfe::cryWinCrypt);
  ssl->SetSSLHttpLib(dfe::httpWinHttp);
  ssl->SetArquivoPFX(fxtest::TestCert("client.p12"));
  ssl->SetSenha("1234");
  ssl->ArquivoCA = fxtest::TestCert("ca.pem");
  ssl->TimeOut = limite;
  ssl->TimeOutPorThread = true;
  return ssl;
}

// The error text of one send ("" when it answered), and its reply.
std::string Enviar(dfe::TDFeSSL& ssl, const std::string& url, std::string* resposta = nullptr) {
  std::string dados = kEnvelope;
  try {
    const std::string r = ssl.Enviar(dados, url, "urn:acao");
    if (resposta) *resposta = r;
  } catch (const dfe::EZORoDFeException& e) {
    return e.what();
  }
  return "";
}

class EnvioPorThread : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY",
                          "no_proxy", "NO_PROXY"})
      unsetenv(v);
  }
  HttpsPeer peer_;
};

TEST_F(EnvioPorThread, RespostaEFalhaComoNoEnvioDireto) {
  // Far above what the local peer needs: only the silent case below meets a limit.
  auto ssl = Fachada(60000);
  const int antes = Threads();
  std::string resposta;
  ASSERT_EQ(Enviar(*ssl, peer_.Url("/ws/ok"), &resposta), "");
  EXPECT_NE(resposta.find("retConsStatServCTe"), std::string::npos) << resposta;
  EXPECT_EQ(ssl->HTTPResultCode(), 200);
  EXPECT_TRUE(ssl->CorpoEnviado());

  const std::string erro = Enviar(*ssl, peer_.Url("/ws/fault"));
  EXPECT_EQ(erro.rfind("Erro na thread de envio: Erro Interno: 0\r\nErro HTTP: 500\r\nURL: " + peer_.Url("/ws/fault"), 0),
            0u)
      << erro.substr(0, 300);
  EXPECT_EQ(ssl->HTTPResultCode(), 500);
  EXPECT_EQ(Threads(), antes) << "a finished worker is joined at once";

  // The requests reached the peer as a direct send makes them.
  const auto reqs = peer_.Requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].body, kEnvelope);
  EXPECT_EQ(reqs[0].Header("SOAPAction"), "\"urn:acao\"");
  EXPECT_FALSE(reqs[0].client.empty()) << "the company certificate was presented";
}

TEST_F(EnvioPorThread, PeerMudoDesistidoNoPrazoEOTrabalhadorTerminaSozinho) {
  struct Caso {
    int limite;
    int prazoMs;
  } casos[] = {
      {2500, 2000},  // the deadline is the whole seconds of the limit
      {400, 1000},   // a limit under a second still waits one
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.limite);
    auto ssl = Fachada(c.limite);
    const int antes = Threads();
    const auto inicio = Relogio::now();
    const std::string erro = Enviar(*ssl, peer_.Url("/ws/silent"));
    const auto decorrido = std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - inicio).count();
    // The caller's deadline ended it, even where the limit is shorter than
    // the deadline: the transport's own limit (which would say "Erro na
    // thread de envio: ... TimeOut de Requisição") never comes first.
    EXPECT_EQ(erro, dfe::TDFeSSL::kTimeOutThread);
    EXPECT_GE(decorrido, c.prazoMs);
    EXPECT_TRUE(ssl->CorpoEnviado()) << "whether the request left is not known";
    EXPECT_EQ(ssl->InternalErrorCode(), 0);
    // The worker let go stops and ends while the facade lives on.
    EXPECT_TRUE(VoltaA(antes)) << Threads() << " threads, " << antes << " before";
  }
}

TEST_F(EnvioPorThread, FachadaDestruidaEncerraOTrabalhadorAntes) {
  const int antes = Threads();
  {
    auto ssl = Fachada(1500);
    EXPECT_EQ(Enviar(*ssl, peer_.Url("/ws/silent")), dfe::TDFeSSL::kTimeOutThread);
    // Gone at once, with the worker possibly still in its exchange: the
    // facade stops and joins it first, as it would before unloading its
    // certificate.
  }
  EXPECT_EQ(Threads(), antes);
  // A facade made afterwards sends as usual.
  auto ssl = Fachada(60000);
  EXPECT_EQ(Enviar(*ssl, peer_.Url("/ws/ok")), "");
}

TEST_F(EnvioPorThread, SemTextoOuEnderecoNadaParte) {
  auto ssl = Fachada(60000);
  std::string vazio;
  std::string erro;
  try {
    (void)ssl->Enviar(vazio, peer_.Url("/ws/ok"), "urn:acao");
  } catch (const dfe::EZORoDFeException& e) {
    erro = e.what();
  }
  EXPECT_EQ(erro, "TDFeSendThread, parâmetros inválidos");
  EXPECT_TRUE(peer_.Requests().empty());
}

}  // namespace
