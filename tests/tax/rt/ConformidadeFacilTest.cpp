// The classification-service client against a local HTTPS peer that asks for
// a client certificate of the test CA and serves the official resources as
// JSON arrays: full download, each refusal's message, hostile bodies, the
// certificate picked by serial number.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HttpsPeer.h"
#include "OuvinteTcp.h"
#include "RTDbFixture.h"
#include "TokenTeste.h"
#include "platform/crypto/TokenStore.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "tax/rt/ETabelasRT.h"
#include "tax/rt/TRequestConformidadeFacil.h"

namespace {

using fxtest::HttpsPeer;
using fxtest::TestCert;
using tax::rt::TRequestConformidadeFacil;

const char* const kSerial = "0A1B2C3D4E5F";  // the test CA's company certificate

// The user's store "My" for these tests: a certificate-only file with the
// company certificate's serial (no key: never presented), another company's
// certificate with its key, and the company certificate with its key.
std::filesystem::path Loja() {
  // The static makes the first call build the store and later calls reuse it. The process id in
  // the name keeps test processes running side by side out of each other's directory. If the build
  // throws, the static stays uninitialised and the next call tries again.
  static const std::filesystem::path dir = [] {
    const std::filesystem::path d = std::filesystem::path(FX_TEST_TMP) / ("rt-store-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    const std::string ca = TestCert("ca.pem"), cakey = TestCert("ca.key"), o = d.string();
    // The steps are joined with &&, so one failing step makes the whole command return non-zero.
    // The other company's certificate gets serial 0x77AB, which the header test below asks for. In
    // name order the file without a key comes before the one with it, although both carry the same
    // serial.
    const std::string cmd =
        "cd '" + o + "' && openssl req -new -newkey rsa:2048 -nodes -keyout outra.key -out outra.csr -subj "
        "'/C=BR/O=FretixCTe Testes/CN=OUTRA EMPRESA:99888777000166' 2>/dev/null && printf "
        "'extendedKeyUsage=clientAuth\\n' > outra.ext && openssl x509 -req -in outra.csr -CA '" + ca + "' -CAkey '" +
        cakey + "' -set_serial 0x77AB -days 30 -extfile outra.ext -out outra.pem 2>/dev/null && openssl pkcs12 "
        "-export -inkey outra.key -in outra.pem -passout pass:1234 -out b-outra.p12 && openssl pkcs12 -export "
        "-nokeys -in '" + TestCert("client.pem") + "' -passout pass:1234 -out a-semchave.p12 && cp '" +
        TestCert("client.p12") + "' c-empresa.p12 && rm -f outra.key outra.csr outra.ext outra.pem";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cannot build the test store");
    return d;
  }();
  return dir;
}

// The scenario is a segment of the base address, so the peer can tell from the request path which
// answer to give. The password 1234 is the one the PKCS#12 files in Loja() were exported with, and
// the CA bundle lets the client accept the peer's certificate.
TRequestConformidadeFacil Cliente(const HttpsPeer& peer, const std::string& cenario, const std::string& serial) {
  TRequestConformidadeFacil c(serial, {platform::crypto::SecretText("1234")});
  c.UrlBase = peer.Url("/rt/" + cenario + "/");
  c.CaBundle = TestCert("ca.pem");
  c.PastaCertificados = Loja();
  return c;
}

// The tail shared by the 401 and 403 messages. It is compared exactly, line break included.
const std::string kCertificado =
    "certificado ICP-Brasil ausente, expirado ou rejeitado pela SVRS.\r\nVerifique: certificado A1/A3 instalado no "
    "Windows (repositório Pessoal) e o número de série configurado nas configurações do sistema.";

// Covers two kinds of failure. An HTTP answer gives its status and a message compared in full; a
// connection that breaks, stays silent or sends too much gives status 0 and a message of which
// only the start is fixed, since the reason after it comes from the failure itself.
TEST(ConformidadeFacil, EachRefusalGivesItsMessage) {
  HttpsPeer peer(HttpsPeer::Modo::CertificadoOpcional);
  const auto url = [&](const std::string& cenario) {
    return peer.Url("/rt/" + cenario + "/api/v1/consultas/classTrib");
  };
  struct Caso {
    std::string cenario, serial;
    int status;
    std::string erro;         // exact, or the start when prefixo
    bool prefixo = false;
  };
  // The 302 row shows that a redirect is reported as a refusal and not followed. The first two
  // rows have no serial configured and the third has one that matches nothing; all three end with
  // the same advice about the certificate.
  const Caso casos[] = {
      {"auth401", "", 401, "HTTP 401 - " + kCertificado},
      {"auth403", "", 403, "HTTP 403 - " + kCertificado},
      {"auth403", "FFFF", 403, "HTTP 403 - " + kCertificado},  // matches no certificate: none presented
      {"classTrib-404", kSerial, 404, "HTTP 404 - serviço \"classTrib\" indisponível ou URL incorreta."},
      {"classTrib-500", kSerial, 500, "HTTP 500 - erro no servidor SVRS: Erro Interno Simulado"},
      {"classTrib-302", kSerial, 302, "HTTP 302 em " + url("classTrib-302") + ": Found"},
      {"classTrib-400", kSerial, 400, "HTTP 400 em " + url("classTrib-400") + ": Bad Request"},
      {"classTrib-drop", kSerial, 0, "Erro de conexão em " + url("classTrib-drop") + ": ", true},
      {"classTrib-silent", kSerial, 0, "Erro de conexão em " + url("classTrib-silent") + ": ", true},
      {"classTrib-huge", kSerial, 0, "Erro de conexão em " + url("classTrib-huge") + ": ", true},
  };
  for (const auto& c : casos) {
    auto cliente = Cliente(peer, c.cenario, c.serial);
    // Only the peer that never answers meets a short limit; the others keep
    // the client's own, far above what they need.
    if (c.cenario == "classTrib-silent") cliente.TimeoutRespostaMs = 1000;
    // One MiB is the ceiling for the whole answer. The oversized scenario has to run into it and
    // end as a connection error with status 0.
    cliente.TamanhoMaximoResposta = 1024 * 1024;
    std::string json = "antes", erro = "antes";
    // The status of -1 and the text "antes" are values no case expects, so a Get that returned
    // without setting its outputs would fail the checks.
    int status = -1;
    EXPECT_FALSE(cliente.Get("classTrib", json, status, erro)) << c.cenario;
    EXPECT_EQ(status, c.status) << c.cenario;
    if (c.prefixo) {
      // rfind with position 0 can match only at the start, which makes it a prefix test. The size
      // check that follows then demands some reason after the prefix.
      EXPECT_EQ(erro.rfind(c.erro, 0), 0u) << c.cenario << ": " << erro;
      EXPECT_GT(erro.size(), c.erro.size()) << c.cenario << ": the reason is missing";
    } else {
      EXPECT_EQ(erro, c.erro) << c.cenario;
    }
    if (c.status == 500) {
      EXPECT_EQ(json, R"({"erro": "falha"})");  // the body of an error answer is kept
    }
  }
}

// The serial is typed as a user might copy it, with blanks and in lower case, and still has to
// select the right file from the store. The peer only asks for a certificate, so the case without
// a serial completes the handshake with none.
TEST(ConformidadeFacil, RequestCarriesTheServiceHeadersAndTheChosenCertificate) {
  HttpsPeer peer(HttpsPeer::Modo::CertificadoOpcional);
  struct Caso {
    const char* serial;
    const char* titular;  // in the peer's record of the client certificate
  };
  const Caso casos[] = {
      {" 0a1b 2c3d 4e5f ", "commonName=RAZAO SOCIAL:11222333000181"},
      {"77 ab", "commonName=OUTRA EMPRESA:99888777000166"},
      {"", ""},
  };
  for (const auto& c : casos) {
    auto cliente = Cliente(peer, "ok", c.serial);
    std::string json, erro;
    int status = 0;
    ASSERT_TRUE(cliente.Get("indOper", json, status, erro)) << erro;
    EXPECT_EQ(status, 200);
    EXPECT_EQ(json.rfind("[{\"CodOperacao\": \"020101\"", 0), 0u) << json;
    // One peer serves all the cases, so the last recorded request is the one just made.
    const auto r = peer.Requests().back();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/rt/ok/api/v1/consultas/indOper");
    EXPECT_EQ(r.Header("Accept"), "application/json");
    EXPECT_EQ(r.Header("Accept-Charset"), "utf-8");
    EXPECT_EQ(r.Header("User-Agent"), "Fretix-RT/1.0");
    // The empty case needs an equality check: find("") returns 0 for every string, so the branch
    // below would pass whatever certificate had been presented.
    if (*c.titular == '\0') EXPECT_EQ(r.client, "") << c.serial;
    else EXPECT_NE(r.client.find(c.titular), std::string::npos) << c.serial << ": " << r.client;
  }
}

// The certificate lives in a software token and no file in the folder can supply it, so the
// password given to the client has to open the token as its PIN. The wrong PIN is tried first,
// which also shows that a refusal does not stop a later client with the right one.
TEST(ConformidadeFacil, TokenCertificateIsPresentedWithTheRunsPasswordAsItsPin) {
  namespace pc = platform::crypto;
  const std::filesystem::path pasta =
      std::filesystem::path(FX_TEST_TMP) / ("rt-token-" + std::to_string(getpid()));
  fxtest::TokenTeste token(pasta / "token", TestCert("client.key"), TestCert("client.pem"), "4321");
  // The module source and the refusal hook are set for the process, not for one client, so both
  // are put back at the end of the test.
  pc::SetTokenModulesSource([] { return pc::TokenModules{false, {fxtest::TokenTeste::ModuloSoftHSM()}, {}}; });
  int recusas = 0;
  pc::SetPinRefusedHook([&] { ++recusas; });
  HttpsPeer peer(HttpsPeer::Modo::CertificadoOpcional);
  struct Caso {
    const char* senha;
    bool ok;
    const char* erro;
  };
  const Caso casos[] = {
      {"0000", false, "O cartão não pode ser acessado porque o PIN errado foi apresentado."},
      {"4321", true, ""},
  };
  for (const auto& c : casos) {
    TRequestConformidadeFacil cliente(kSerial, {pc::SecretText(c.senha)});
    cliente.UrlBase = peer.Url("/rt/ok/");
    cliente.CaBundle = TestCert("ca.pem");
    cliente.PastaCertificados = pasta / "sem-arquivos";  // only the token has it
    // The count is taken for each case because the peer's record grows over the whole test.
    const size_t antes = peer.Requests().size();
    std::string json, erro;
    int status = 0;
    // Two requests of one download: the PIN goes to the token once.
    for (const char* recurso : {"indOper", "anexos"}) {
      EXPECT_EQ(cliente.Get(recurso, json, status, erro), c.ok) << c.senha << ": " << erro;
      // Stopping after the first refusal keeps the wrong PIN to a single presentation, which the
      // total of one refusal below relies on.
      if (!c.ok) break;
    }
    EXPECT_EQ(erro, c.erro) << c.senha;
    if (c.ok) {
      ASSERT_EQ(peer.Requests().size(), antes + 2);
      EXPECT_NE(peer.Requests().back().client.find("RAZAO SOCIAL:11222333000181"), std::string::npos);
    } else {
      EXPECT_EQ(peer.Requests().size(), antes) << "nothing leaves with a refused PIN";
    }
  }
  // One refusal from the case with 0000 and none from the case with 4321.
  EXPECT_EQ(recusas, 1);
  // The hook captures recusas by reference, so it must be removed before that local goes out of
  // scope.
  pc::SetPinRefusedHook(nullptr);
  pc::SetTokenModulesSource(nullptr);
}

// Approaches trust from both sides: a server whose certificate the supplied bundle does not vouch
// for, then a server that would pass with the bundle but is contacted without it.
TEST(ConformidadeFacil, TheServerCertificateIsAlwaysVerified) {
  HttpsPeer estranho(HttpsPeer::Modo::NaoConfiavel);
  auto cliente = Cliente(estranho, "ok", kSerial);
  std::string json, erro;
  int status = 0;
  EXPECT_FALSE(cliente.Get("classTrib", json, status, erro));
  EXPECT_EQ(erro.rfind("Erro de conexão em " + estranho.Url("/rt/ok/api/v1/consultas/classTrib") + ": ", 0), 0u)
      << erro;
  // The test CA's server is not trusted without its bundle either.
  HttpsPeer peer;
  // Cliente sets the bundle, so it has to be cleared afterwards. What remains does not include the
  // test CA.
  auto semBundle = Cliente(peer, "ok", kSerial);
  semBundle.CaBundle.clear();
  EXPECT_FALSE(semBundle.Get("classTrib", json, status, erro));
  EXPECT_EQ(erro.rfind("Erro de conexão em ", 0), 0u) << erro;
  // An empty record shows that the connection ended before any HTTP request, with its path and
  // headers, reached the peer.
  EXPECT_TRUE(peer.Requests().empty());
}

// The bundle and the certificate are the same as in the successful runs, which leaves the protocol
// version as the reason for the refusal.
TEST(ConformidadeFacil, AServerOfferingOnlyTls10IsRefused) {
  HttpsPeer antigo(HttpsPeer::Modo::Tls10);
  auto cliente = Cliente(antigo, "ok", kSerial);
  std::string json, erro;
  int status = 0;
  EXPECT_FALSE(cliente.Get("anexos", json, status, erro));
  EXPECT_EQ(erro.rfind("Erro de conexão em " + antigo.Url("/rt/ok/api/v1/consultas/anexos") + ": ", 0), 0u) << erro;
  EXPECT_TRUE(antigo.Requests().empty());
}

// The first case takes both values from the section, and the address stays as written, with no
// slash added. In the second the url key sits in another section, so it is ignored: the address
// falls back to the built-in default and the bundle stays empty.
TEST(ConformidadeFacil, AddressAndExtraTrustComeFromTheSettings) {
  const std::filesystem::path pasta = std::filesystem::path(FX_TEST_TMP) / ("rt-ini-" + std::to_string(getpid()));
  std::filesystem::create_directories(pasta);
  const struct {
    const char* texto;
    const char* url;
    const char* bundle;
  } casos[] = {
      {"[ReformaTributaria]\nurl=https://127.0.0.1:9/base\ncabundle=/etc/fretix/ca.pem\n", "https://127.0.0.1:9/base",
       "/etc/fretix/ca.pem"},
      {"[outra]\nurl=https://x.invalid\n", TRequestConformidadeFacil::kUrlBasePadrao, ""},
  };
  for (const auto& c : casos) {
    const auto arquivo = pasta / "arquivo.ini";
    {
      // The stream lives in its own block so that it is closed, and the text written out, before
      // IniFile opens the same path. Truncation removes the previous case's text.
      std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
      f << c.texto;
    }
    TRequestConformidadeFacil cliente("");
    cliente.LerConfiguracao(platform::ini::IniFile(arquivo));
    EXPECT_EQ(cliente.UrlBase, c.url);
    EXPECT_EQ(cliente.CaBundle, c.bundle);
  }
}

// Refuses plain http, another scheme and an address with no scheme at all. The message repeats the
// address and names the file, section and key where it is set, so the user can find it.
TEST(ConformidadeFacil, AnAddressThatIsNotHttpsIsRefusedNamingTheSetting) {
  // A real listener stands on the port, so an attempted connection would be noticed; a closed port
  // could not tell a refusal by the client from a failed connection.
  fxtest::OuvinteTcp ouvinte;
  const std::string hostPorta = "127.0.0.1:" + std::to_string(ouvinte.Porta());
  for (const std::string& base : {"http://" + hostPorta + "/rt", "ftp://" + hostPorta, hostPorta}) {
    TRequestConformidadeFacil cliente(kSerial, {platform::crypto::SecretText("1234")});
    cliente.UrlBase = base;
    cliente.PastaCertificados = Loja();
    std::string json = "antes", erro;
    int status = -1;
    EXPECT_FALSE(cliente.Get("classTrib", json, status, erro)) << base;
    EXPECT_EQ(erro, "Endereço do serviço sem https (arquivo.ini, seção reformatributaria, chave url): " + base);
    // The refusal also resets the other outputs: status goes from -1 to 0 and the text "antes" is
    // cleared.
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(json.empty());
  }
  EXPECT_FALSE(ouvinte.Conectaram()) << "a connection was made";
}

// The result is the position in the list, or -1 for no match. Blanks, letter case and leading
// zeros do not count, so "c1" finds "00C1" at position 2. The match is on the whole number: "0A1B"
// does not find the longer serial that begins with it. An empty or blank setting chooses nothing.
TEST(ConformidadeFacil, SerialChoiceNormalisesBothSides) {
  const std::vector<std::string> seriais{"0A1B2C3D4E5F", "77AB", "00C1"};
  const struct {
    const char* configurado;
    int indice;
  } casos[] = {{"0A1B2C3D4E5F", 0}, {" 0a 1b 2c 3d 4e 5f ", 0}, {"77ab", 1}, {"c1", 2},
               {"", -1},           {"   ", -1},               {"0A1B", -1}, {"xyz", -1}};
  for (const auto& c : casos)
    EXPECT_EQ(TRequestConformidadeFacil(c.configurado).EscolherCertificadoPorSerie(seriais), c.indice)
        << "[" << c.configurado << "]";
}

// The download against the database.
class DownloadRT : public rtteste::RTDb {
 protected:
  void SetUp() override {
    RTDb::SetUp();
    // A skip or a fatal failure in the base set-up only returns from that function, so it has to
    // be asked about here before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    Reinicia();
  }
  // Each table back to one old row.
  void Reinicia() {
    for (const char* t : {"rt_cst", "rt_cclasstrib", "rt_anexo", "rt_ccredpres", "rt_indoper"})
      conn().ExecuteRaw(std::string("delete from ") + t);
    conn().ExecuteRaw("insert into rt_cst (cst) values ('old')");
    conn().ExecuteRaw("insert into rt_cclasstrib (cclasstrib) values ('old')");
    conn().ExecuteRaw("insert into rt_anexo (codncmnbs) values ('old')");
    // The marker in this table is the number -1, where the other four use the text 'old'; Estado
    // looks for the same values.
    conn().ExecuteRaw("insert into rt_ccredpres (codcredpres) values (-1)");
    conn().ExecuteRaw("insert into rt_indoper (codoperacao) values ('old')");
  }
  // Row count of each of the five tables, and whether each still holds its old row.
  std::string Estado() {
    // Builds text such as "2 3 1old 1old 1old": the first two tables were replaced by 2 and 3
    // rows, and the others still hold their single old row. Over an empty table bool_or gives
    // null, the case takes its else branch, and the entry is a plain "0".
    std::string s;
    for (const auto& [t, c] : std::vector<std::pair<std::string, std::string>>{{"rt_cst", "cst = 'old'"},
                                                                                {"rt_cclasstrib", "cclasstrib = 'old'"},
                                                                                {"rt_anexo", "codncmnbs = 'old'"},
                                                                                {"rt_ccredpres", "codcredpres = -1"},
                                                                                {"rt_indoper", "codoperacao = 'old'"}})
      s += (s.empty() ? "" : " ") + Valor("select count(*) || (case when bool_or(" + c + ") then 'old' else '' end) "
                                          "from " + t);
    return s;
  }
};

// Four requests fill five tables, because the classTrib answer supplies both the CST rows and the
// classification rows.
TEST_F(DownloadRT, AFullDownloadReplacesTheFiveTables) {
  HttpsPeer peer;
  auto cliente = Cliente(peer, "ok", kSerial);
  std::string erro = "antes";
  ASSERT_TRUE(cliente.AtualizarTabelasReforma(erro)) << erro;
  EXPECT_EQ(erro, "");
  EXPECT_EQ(Estado(), "2 3 2 1 3");
  // Ordering by id shows that the rows were inserted in the order of the answer, and each class
  // must sit under the CST it was nested in.
  EXPECT_EQ(Coluna("select cst || '/' || cclasstrib || '/' || predibs from rt_cclasstrib order by id"),
            (std::vector<std::string>{"000/000001/0.00000", "200/200001/60.00000", "200/200002/30.00000"}));
  EXPECT_EQ(Coluna("select tipoanexo from rt_anexo order by id"), (std::vector<std::string>{"NCM", "NBS"}));
  std::vector<std::string> caminhos;
  for (const auto& r : peer.Requests()) caminhos.push_back(r.path.substr(r.path.rfind('/') + 1));
  // Only the last path segment is kept, so this checks the order of the requests and that none was
  // repeated.
  EXPECT_EQ(caminhos, (std::vector<std::string>{"classTrib", "anexos", "credPresumido", "indOper"}));
}

// Each resource is stored before the next is requested, so a failure keeps what was already
// replaced and leaves the rest old. With anexos failing, the first two tables are new; with
// indOper failing, only the last is old.
TEST_F(DownloadRT, AFailedRequestStopsTheDownloadWhereItIs) {
  HttpsPeer peer;
  struct Caso {
    const char* cenario;
    const char* erro;
    const char* estado;
  };
  const Caso casos[] = {
      {"anexos-500", "HTTP 500 - erro no servidor SVRS: Erro Interno Simulado", "2 3 1old 1old 1old"},
      {"indOper-404", "HTTP 404 - serviço \"indOper\" indisponível ou URL incorreta.", "2 3 2 1 1old"},
  };
  for (const auto& c : casos) {
    // Both cases share one database, so the tables replaced by the first must go back to their old
    // rows before the second.
    Reinicia();
    auto cliente = Cliente(peer, c.cenario, kSerial);
    std::string erro;
    EXPECT_FALSE(cliente.AtualizarTabelasReforma(erro)) << c.cenario;
    EXPECT_EQ(erro, c.erro);
    EXPECT_EQ(Estado(), c.estado) << c.cenario;
  }
}

// An empty array counts as a valid answer: the old row of rt_anexo goes, nothing takes its place,
// and the download carries on to the remaining resources.
TEST_F(DownloadRT, AnEmptyArrayEmptiesOnlyItsTable) {
  HttpsPeer peer;
  auto cliente = Cliente(peer, "anexos-empty", kSerial);
  std::string erro;
  ASSERT_TRUE(cliente.AtualizarTabelasReforma(erro)) << erro;
  EXPECT_EQ(Estado(), "2 3 0 1 3");
}

// All the bodies arrive with the first resource of the download, so a rejection has to leave all
// five tables as they were. No reset is needed between the cases, since each must end in the state
// it started from.
TEST_F(DownloadRT, HostileBodiesChangeNoTable) {
  HttpsPeer peer;
  const char* const recusados[] = {"classTrib-deep", "classTrib-wrongtype", "classTrib-object"};
  for (const char* cenario : recusados) {
    auto cliente = Cliente(peer, cenario, kSerial);
    std::string erro;
    try {
      (void)cliente.AtualizarTabelasReforma(erro);
      // Reached whenever nothing was thrown, even if the call returned false: a malformed body
      // must raise, unlike a refused request, which is reported through erro.
      ADD_FAILURE() << cenario << " was accepted";
    } catch (const tax::rt::ETabelasRT& e) {
      EXPECT_NE(std::string(e.what()).find("classTrib"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Estado(), "1old 1old 1old 1old 1old") << cenario;
  }
  // A code too long for its column: the insert fails and the old rows stay.
  auto cliente = Cliente(peer, "classTrib-longcode", kSerial);
  std::string erro;
  // This body passes the JSON checks and fails in the database, hence the different exception
  // type. Rows deleted before the failing insert must be restored for the state below to hold.
  EXPECT_THROW((void)cliente.AtualizarTabelasReforma(erro), platform::db::DbError);
  EXPECT_EQ(Estado(), "1old 1old 1old 1old 1old");
}

}  // namespace
