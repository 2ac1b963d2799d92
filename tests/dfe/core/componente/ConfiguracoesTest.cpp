// The configuration tree: presets, setters that correct or refuse values, and
// the values it passes on to the component's facade.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestPki.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "platform/files/Pastas.h"

namespace {

using namespace dfe;

// SSLLib is a preset over three separate choices (crypt, HTTP, XML signing). Setting it fills the
// three, and changing one of them makes it follow: it reads as the matching preset, or as
// libCustom when none fits.
TEST(Configuracoes, PresetDosBackEnds) {
  auto dfe = TZORoDFe::Criar();
  TGeralConf& g = dfe->Configuracoes().Geral();
  g.SetSSLLib(libWinCrypt);
  EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(g.SSLHttpLib(), httpWinHttp);
  EXPECT_EQ(g.SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(g.SSLLib(), libWinCrypt);
  // The facade got them at once.
  EXPECT_EQ(dfe->SSL().SSLHttpLib(), httpWinHttp);
  // The facade has also switched its HTTP object, not just the stored value.
  EXPECT_EQ(dfe->SSL().SSLHttpClass().ClassName(), "TDFeHttpWinHttp");

  g.SetSSLXmlSignLib(xsNone);
  EXPECT_EQ(g.SSLLib(), libCustom);
  g.SetSSLLib(libCustom);  // leaves the three as they are
  EXPECT_EQ(g.SSLCryptLib(), cryWinCrypt);
  EXPECT_EQ(g.SSLXmlSignLib(), xsNone);

  auto outro = TZORoDFe::Criar();
  TGeralConf& h = outro->Configuracoes().Geral();
  // The other direction: one matching part is not a preset yet, and the value turns into
  // libWinCrypt once the three parts agree.
  h.SetSSLCryptLib(cryWinCrypt);
  EXPECT_EQ(h.SSLLib(), libCustom);
  h.SetSSLHttpLib(httpWinHttp);
  h.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_EQ(h.SSLLib(), libWinCrypt);
  h.SetSSLLib(libNone);
  EXPECT_EQ(h.SSLCryptLib(), cryNone);
  EXPECT_EQ(h.SSLLib(), libNone);
}

TEST(Configuracoes, BackEndRecusadoPelaFachadaNaoMuda) {
  auto dfe = TZORoDFe::Criar();
  TGeralConf& g = dfe->Configuracoes().Geral();
  // Starts from an explicit value, so that the checks after the throw compare against a known
  // state.
  g.SetSSLXmlSignLib(xsLibXml2);
  EXPECT_THROW(g.SetSSLXmlSignLib(xsMsXml), EZORoDFeException);
  // A refused back end must leave configuration and facade on the same old value; storing the new
  // one before the facade accepts it would let them drift apart.
  EXPECT_EQ(g.SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(dfe->SSL().SSLXmlSignLib(), xsLibXml2);
}

// A value that is not an exact abbreviation ends as SP, code 35. Lower case and a leading space
// count as unknown: nothing is trimmed or converted.
TEST(Configuracoes, UF) {
  struct Caso {
    const char* valor;
    const char* uf;
    int codigo;
  } casos[] = {{"XX", "SP", 35}, {"MG", "MG", 31}, {"mg", "SP", 35}, {" RS", "SP", 35}, {"", "SP", 35},
               {"TO", "TO", 17}, {"DF", "DF", 53}};
  for (const auto& c : casos) {
    // A new component per row keeps the state set by one row out of the next.
    auto dfe = TZORoDFe::Criar();
    auto& ws = dfe->Configuracoes().WebServices();
    ws.SetUF(c.valor);
    EXPECT_EQ(ws.UF(), c.uf) << c.valor;
    EXPECT_EQ(ws.UFCodigo(), c.codigo) << c.valor;
  }
}

// Fewer than one attempt becomes 5, and an interval under 1000 is raised to 1000. The rows with 1
// and 1000 hold the lowest values that are kept.
TEST(Configuracoes, TentativasEIntervalo) {
  auto dfe = TZORoDFe::Criar();
  auto& ws = dfe->Configuracoes().WebServices();
  struct Caso {
    int tentativas, esperadas;
    unsigned intervalo, esperado;
  } casos[] = {{0, 5, 200, 1000}, {-3, 5, 999, 1000}, {1, 1, 1000, 1000}, {12, 12, 1500, 1500}};
  for (const auto& c : casos) {
    ws.SetTentativas(c.tentativas);
    ws.SetIntervaloTentativas(c.intervalo);
    EXPECT_EQ(ws.Tentativas(), c.esperadas);
    EXPECT_EQ(ws.IntervaloTentativas(), c.esperado);
  }
}

// A format needs at least one %...% marker to be kept, and "[%ID%]" shows that one is enough.
// Plain or empty text gives way to the default.
TEST(Configuracoes, FormatoAlerta) {
  auto dfe = TZORoDFe::Criar();
  auto& g = dfe->Configuracoes().Geral();
  struct Caso {
    const char* valor;
    const char* lido;
  } casos[] = {{"%DESCRICAO%: %MSG%", "%DESCRICAO%: %MSG%"},
               {"texto", TGeralConf::kFormatoAlertaPadrao},
               {"", TGeralConf::kFormatoAlertaPadrao},
               {"[%ID%]", "[%ID%]"}};
  for (const auto& c : casos) {
    g.SetFormatoAlerta(c.valor);
    EXPECT_EQ(g.FormatoAlerta(), c.lido);
  }
}

TEST(Configuracoes, CodigosDerivados) {
  auto dfe = TZORoDFe::Criar();
  auto& c = dfe->Configuracoes();
  // The codes are worked out when read, since the fields behind them are assigned directly, with
  // no setter to update anything. The first reading of each pair also fixes the default: emission
  // form 1, environment 2.
  EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 1);
  c.Geral().FormaEmissao = teSVCSP;
  EXPECT_EQ(c.Geral().FormaEmissaoCodigo(), 8);
  EXPECT_EQ(c.WebServices().AmbienteCodigo(), 2);
  c.WebServices().Ambiente = taProducao;
  EXPECT_EQ(c.WebServices().AmbienteCodigo(), 1);
}

TEST(Configuracoes, ValoresRepassadosAFachada) {
  auto dfe = TZORoDFe::Criar();
  auto& ws = dfe->Configuracoes().WebServices();
  ws.SetProxyHost("proxy.local");
  ws.SetProxyPort("3128");
  ws.SetProxyUser("u");
  ws.SetProxyPass("p");
  ws.SetTimeOut(12000);
  ws.SetSSLType(LT_TLSv1_3);
  ws.SetArquivoCA("/etc/outra.pem");
  // The setters above have already written to the facade; nothing has to be applied or connected
  // first.
  TDFeSSL& ssl = dfe->SSL();
  EXPECT_EQ(ssl.ProxyHost, "proxy.local");
  EXPECT_EQ(ssl.ProxyPort, "3128");
  EXPECT_EQ(ssl.ProxyUser, "u");
  EXPECT_EQ(ssl.ProxyPass, "p");
  EXPECT_EQ(ssl.TimeOut, 12000);
  EXPECT_EQ(ssl.SSLType, LT_TLSv1_3);
  EXPECT_EQ(ssl.ArquivoCA, "/etc/outra.pem");

  auto& cert = dfe->Configuracoes().Certificados();
  cert.SetNumeroSerie(" 0a 1b 2c ");
  // Spaces go, also those inside, and letters become upper case, so a serial number pasted in
  // pairs matches. The facade gets the corrected form.
  EXPECT_EQ(cert.NumeroSerie(), "0A1B2C");
  EXPECT_EQ(ssl.NumeroSerie(), "0A1B2C");
}

// Setting the password again must not cost a reload of the certificate, while a different one has
// to drop what was loaded with the old.
TEST(Configuracoes, MesmaSenhaNaoDescarregaOCertificado) {
  auto dfe = TZORoDFe::Criar();
  // The crypt back end is chosen first because it does the loading further down.
  dfe->Configuracoes().Geral().SetSSLCryptLib(cryWinCrypt);
  auto& cert = dfe->Configuracoes().Certificados();
  cert.SetArquivoPFX(fxtest::PkiFile("cliente.pfx"));
  cert.SetSenha("1234");
  dfe->SSL().CarregarCertificado();
  // ASSERT, since the checks below say nothing about unloading if no certificate was loaded.
  ASSERT_TRUE(dfe->SSL().CertificadoLido());
  cert.SetSenha("1234");
  EXPECT_TRUE(dfe->SSL().CertificadoLido());
  EXPECT_TRUE(cert.Senha().Equals("1234"));
  cert.SetSenha("outra");
  EXPECT_FALSE(dfe->SSL().CertificadoLido());
  EXPECT_TRUE(dfe->SSL().Senha().Equals("outra"));
}

// A day folder needs its month: turning the day on turns the month on, and turning the month off
// turns the day off. Neither setter can leave the day alone.
TEST(Configuracoes, DiaExigeMes) {
  auto dfe = TZORoDFe::Criar();
  auto& a = dfe->Configuracoes().Arquivos();
  a.SetSepararPorDia(true);
  EXPECT_TRUE(a.SepararPorMes());
  a.SetSepararPorMes(false);
  EXPECT_FALSE(a.SepararPorDia());
}

// Levels come in a fixed order: CNPJ digits, date, then the literal. With a year the month is its
// own level (2026/03); without one both share a name (202603).
TEST(Configuracoes, GetPathPorData) {
  namespace fs = std::filesystem;
  const fs::path raiz = fs::path(FX_TEST_TMP) / "componente-getpath";
  // Starts from an empty tree, so the directory check further down proves that GetPath made the
  // folder.
  fs::remove_all(raiz);
  const vx::TDateTime marco = vx::TDateTime::Encode(2026, 3, 15);
  struct Caso {
    bool ano, mes, dia, literal, cnpj;
    const char* sufixo;
  } casos[] = {
      {true, true, false, false, false, "/2026/03"},
      {false, true, false, false, false, "/202603"},
      {true, true, true, false, false, "/2026/03/15"},
      {false, false, false, true, false, "/CTe"},
      {true, false, false, true, true, "/11222333000181/2026/CTe"},
  };
  for (const auto& c : casos) {
    auto dfe = TZORoDFe::Criar();
    auto& a = dfe->Configuracoes().Arquivos();
    a.SepararPorAno = c.ano;
    a.SetSepararPorMes(c.mes);
    // Comes after the month setter, because SetSepararPorMes(false) would clear the day again.
    if (c.dia) a.SetSepararPorDia(true);
    a.AdicionarLiteral = c.literal;
    a.SepararPorCNPJ = c.cnpj;
    const std::string pasta = a.GetPath(raiz.string(), "CTe", "11.222.333/0001-81", "", marco);
    EXPECT_EQ(pasta, raiz.string() + c.sufixo);
    EXPECT_TRUE(fs::is_directory(pasta));
    // The literal is not added twice.
    if (c.literal && !c.cnpj) {
      // pasta already ends in "/CTe", and asking for the same literal returns it unchanged instead
      // of ".../CTe/CTe".
      EXPECT_EQ(a.GetPath(pasta, "CTe", "", "", marco), pasta);
    }
  }
}

TEST(Configuracoes, PastasDeDownload) {
  namespace fs = std::filesystem;
  const fs::path raiz = fs::path(FX_TEST_TMP) / "componente-download";
  fs::remove_all(raiz);
  auto dfe = TZORoDFe::Criar();
  auto& a = dfe->Configuracoes().Arquivos();
  a.DownloadDFe.PathDownload = raiz.string();
  a.DownloadDFe.SepararPorNome = true;
  a.AdicionarLiteral = true;
  // The space and the slash are dropped from the name; a slash left in would split the client into
  // two folders.
  EXPECT_EQ(a.GetPathDownload("Cliente S/A"), raiz.string() + "/ClienteSA/Down");
  // Names from documents become one folder level, never a way out of it.
  EXPECT_EQ(a.GetPathDownloadEvento("../Cancelamento", "../../x"), raiz.string() + "/x/Evento/Cancelamento");
  // "../../x" came out as "x" and "../Cancelamento" as "Cancelamento", so the folder lies below
  // raiz.
  EXPECT_TRUE(fs::is_directory(raiz / "x/Evento/Cancelamento"));
}

TEST(Configuracoes, PastasPadrao) {
  // Written documents and the user's services table go to the data folder;
  // schemas are read beside the program.
  platform::files::DefinirPastaDados("/tmp/fx-dados");
  auto dfe = TZORoDFe::Criar();
  auto& a = dfe->Configuracoes().Arquivos();
  // Linux gives the path of the running program through this link; the schemas are expected beside
  // it, whatever the working directory is.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(a.PathSalvar(), "/tmp/fx-dados/Docs/");
  EXPECT_EQ(a.PathSchemas(), exe + "/Schemas/");
  EXPECT_EQ(a.IniServicos(), "/tmp/fx-dados/ZORoServicos.ini");
  a.SetPathSalvar("  /tmp/x  ");
  // Outer spaces are trimmed and the closing slash is added, so file names can be appended
  // directly.
  EXPECT_EQ(a.PathSalvar(), "/tmp/x/");
  // The data folder is set outside the component and would otherwise outlast it, so it is cleared
  // for tests that run later in this process.
  platform::files::DefinirPastaDados({});
}

}  // namespace
