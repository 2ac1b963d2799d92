// Sending rate of road CT-e documents through the whole road.
//   cte_send [-n N] [--pfx FILE --password TEXT]
// Starts the tests' local authority (python3, mutual TLS on throw-away test
// certificates; its signature check off so that our own chain is measured),
// sends one document untimed, then N road CT-e (default 50) one by one: build, sign, validate,
// gzip + Base64, SOAP over TLS, reply reading, processed document and its
// file. Prints documents per second and each step's share of the time, and
// times in the same run one bare RSA signature, the schema validations of one
// document and one TLS round trip, so that what is ours can be told apart.
// With --pfx the documents are signed with that certificate and the peer asks
// for no client certificate (it trusts only the test authority).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FixturasCTe.h"
#include "PythonPeer.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TWebServices.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/core/componente/DescargaEmDisco.h"
#include "dfe/xml/XmlHtml.h"
#include "platform/memoria/RetencaoMemoria.h"
#include "platform/types/NumeroTexto.h"

namespace {

using Relogio = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Relogio::time_point a, Relogio::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

int Uso() {
  std::fprintf(stderr, "usage: cte_send [-n N] [--pfx FILE --password TEXT]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  platform::memoria::ReterMemoriaLiberada();  // as the program does at its start
  long n = 50;
  std::string pfx, senha;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-n" && i + 1 < argc) {
      n = std::strtol(argv[++i], nullptr, 10);
    } else if (a == "--pfx" && i + 1 < argc) {
      pfx = argv[++i];
    } else if (a == "--password" && i + 1 < argc) {
      senha = argv[++i];
    } else {
      return Uso();
    }
  }
  if (n <= 0 || pfx.empty() != senha.empty()) return Uso();
  for (const char* v : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);

  const fs::path pasta = fs::temp_directory_path() / ("cte_send-" + std::to_string(getpid()));
  fs::create_directories(pasta);
  const std::string certs = (pasta / "certs").string();
  const std::string cmd = std::string(FX_SOURCE_ROOT) + "/scripts/make-test-certs '" + certs + "' >/dev/null";
  if (std::system(cmd.c_str()) != 0) {
    std::fprintf(stderr, "scripts/make-test-certs failed\n");
    return 1;
  }
  const bool proprio = !pfx.empty();
  if (!proprio) {
    pfx = certs + "/client.p12";
    senha = "1234";
  }
  std::vector<std::string> args{"--cert", certs + "/server.pem", "--key", certs + "/server.key", "--ca",
                                certs + "/ca.pem", "--log", (pasta / "peer.log").string(), "--schemas",
                                std::string(FX_SHARED_DIR) + "/schemas/CTe", "--sem-checagem"};
  if (proprio) args.push_back("--no-client-cert");
  fxtest::PythonPeer peer("soap_peer.py", args);
  const std::string base = "https://127.0.0.1:" + std::to_string(peer.Port());

  auto cte = dfe::TZORoDFe::Criar<cte::TZORoCTe>();
  auto& c = cte->Configuracoes();
  c.Geral().SetSSLLib(dfe::libWinCrypt);
  c.Certificados().SetArquivoPFX(pfx);
  c.Certificados().SetSenha(senha);
  c.WebServices().SetArquivoCA(certs + "/ca.pem");
  c.WebServices().SetTimeOut(20000);
  c.WebServices().Ambiente = dfe::taProducao;
  c.WebServices().SetUF("SP");
  c.Arquivos().SetPathSalvar((pasta / "trocas").string());
  c.Arquivos().SetPathSchemas(std::string(FX_SHARED_DIR) + "/schemas/CTe/");
  c.Arquivos().PathCTe = (pasta / "cte").string();
  c.WebServices().SetParams({"[CTe_SP_P]", "CTeRecepcaoSinc_4.00=" + base + "/ws/cte/recepcao",
                             "URL-QRCode=https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode"});
  cte->CarregarTabelaServicos(false);
  // The issuer of the documents is the certificate's company.
  const std::string cnpjCertificado = cte->SSL().CertCNPJ();

  double tGerar = 0, tAssinar = 0, tValidar = 0, tEnviar = 0, tPeer = 0, tTransporte = 0;
  long autorizados = 0;
  std::string ultimoDoc;
  // Document 0 is sent first and not timed: what a process does once (compiling
  // the schemas, its first connection) is not part of a document's share.
  for (long i = -1; i < n; ++i) {
    cte->Conhecimentos().Clear();
    cte::Conhecimento& d = cte->Conhecimentos().Add();
    cte::fixturas::Rodoviario(d.CTe());
    d.CTe().emit.CNPJ = cnpjCertificado;
    d.CTe().ide.nCT = static_cast<int>(100001 + i);
    d.CTe().ide.cCT = static_cast<int>(20000007 + i * 7);
    if (i < 0) {
      try {
        (void)d.GerarXML();
        d.Assinar();
        d.Validar();
        (void)cte->WebServices().Envia("0", true);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "document 0: %s\n", e.what());
        return 1;
      }
      continue;
    }
    try {
      const auto t0 = Relogio::now();
      (void)d.GerarXML();
      const auto t1 = Relogio::now();
      d.Assinar();
      const auto t2 = Relogio::now();
      d.Validar();
      const auto t3 = Relogio::now();
      (void)cte->WebServices().Envia(std::to_string(i + 1), true);
      const auto t4 = Relogio::now();
      tGerar += Ms(t0, t1);
      tAssinar += Ms(t1, t2);
      tValidar += Ms(t2, t3);
      tEnviar += Ms(t3, t4);
      tTransporte += cte->WebServices().Enviar().DuracaoTransporteMs;
      tPeer += vx::NumeroTexto::Ler(cte->SSL().SSLHttpClass().HeaderResp.GetHeaderValue("X-Peer-Ms")).value_or(0.0);
      if (d.Confirmado() && d.AvisoAutorizacao.empty()) ++autorizados;
      ultimoDoc = dfe::RemoverDeclaracaoXml(d.XMLOriginal());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "document %ld: %s\n", i + 1, e.what());
      return 1;
    }
  }

  // The parts that are not ours, timed in the same run.
  dfe::TDFeSSL& ssl = cte->SSL();
  const long k = std::max(10L, n);
  const std::string infCte = "<infCte" + [&] {
    const size_t a = ultimoDoc.find("<infCte");
    const size_t b = ultimoDoc.find("</infCte>");
    return a == std::string::npos || b == std::string::npos ? std::string() : ultimoDoc.substr(a + 7, b - a - 7);
  }() + "</infCte>";
  auto r0 = Relogio::now();
  for (long i = 0; i < k; ++i) (void)ssl.CalcHash(infCte, dfe::dgstSHA1, dfe::outBase64, true);
  const double rsa = Ms(r0, Relogio::now()) / static_cast<double>(k);

  cte->Conhecimentos().Clear();
  cte::Conhecimento& d = cte->Conhecimentos().Add();
  cte::fixturas::Rodoviario(d.CTe());
  d.CTe().emit.CNPJ = cnpjCertificado;
  d.Assinar();
  r0 = Relogio::now();
  for (long i = 0; i < k; ++i) d.Validar();
  const double validacao = Ms(r0, Relogio::now()) / static_cast<double>(k);

  // A round trip with next to no work at either end, through the same
  // transport with the same client certificate: connection, TLS handshake, a
  // small request and its reply.
  auto& envio = cte->WebServices().EnvioWebService();
  envio.URLEnvio = base + "/ws/ok";
  envio.SoapActionEnvio = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT";
  envio.XMLEnvio = "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>1</tpAmb>"
                   "<cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>";
  r0 = Relogio::now();
  for (long i = 0; i < k; ++i) (void)envio.Executar();
  const double tls = Ms(r0, Relogio::now()) / static_cast<double>(k);

  // Each document is saved four times (signed, request, reply, processed),
  // each written to a temporary file and renamed; the flush to the disk follows
  // on a thread of its own. Timed apart: the saves, then one flush at a time.
  dfe::TDescargaEmDisco::Instancia().Aguardar();
  double disco = 0, descarga = 0;
  for (long i = 0; i < k; ++i) {
    const auto a = Relogio::now();
    (void)cte->Gravar((pasta / "disco.xml").string(), ultimoDoc, "", true);
    const auto b = Relogio::now();
    dfe::TDescargaEmDisco::Instancia().Aguardar();
    disco += Ms(a, b);
    descarga += Ms(b, Relogio::now());
  }
  disco /= static_cast<double>(k);
  descarga /= static_cast<double>(k);

  const double porDoc = (tGerar + tAssinar + tValidar + tEnviar) / static_cast<double>(n);
  const double peerDoc = tPeer / static_cast<double>(n);
  const double transporte = tTransporte / static_cast<double>(n);
  // Ours: everything but the RSA signature, the schema validations and the
  // transport (connection, TLS, the authority's own work).
  const double nosso = porDoc - rsa - validacao - transporte;
  std::printf("documents: %ld sent, %ld authorised\n", n, autorizados);
  std::printf("rate: %.1f documents/s (%.2f ms each)\n", 1000.0 / porDoc, porDoc);
  std::printf("share of the time per document:\n");
  std::printf("  build                  %6.2f ms  %5.1f%%\n", tGerar / n, 100 * tGerar / n / porDoc);
  std::printf("  sign (two builds, RSA, check, file)  %6.2f ms  %5.1f%%\n", tAssinar / n, 100 * tAssinar / n / porDoc);
  std::printf("  validate (modal + document)          %6.2f ms  %5.1f%%\n", tValidar / n, 100 * tValidar / n / porDoc);
  std::printf("  send (gzip, SOAP, TLS, peer, reply, cteProc, files)  %6.2f ms  %5.1f%%\n", tEnviar / n,
              100 * tEnviar / n / porDoc);
  std::printf("not ours, timed in this run:\n");
  std::printf("  RSA signature          %6.2f ms\n", rsa);
  std::printf("  schema validations     %6.2f ms\n", validacao);
  std::printf("  transport per document %6.2f ms (of which the peer's own work %.2f ms)\n", transporte, peerDoc);
  std::printf("  bare TLS round trip    %6.2f ms (same transport and certificate, no work at either end)\n", tls);
  std::printf("ours: %.2f ms per document, %.1f%% of the time (goal: under 20%%: %s)\n", nosso, 100 * nosso / porDoc,
              nosso / porDoc < 0.20 ? "met" : "NOT met");
  std::printf("  ours includes saving four files a document (signed, request, reply, processed); one save\n"
              "  (write, rename) takes %.2f ms on this disk, and its flush to the disk, on its own thread, %.2f ms\n",
              disco, descarga);
  std::error_code ec;
  fs::remove_all(pasta, ec);
  return autorizados == n ? 0 : 1;
}
