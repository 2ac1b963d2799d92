// The application update against a local HTTPS update service (test CA):
// version checks, the signed updater archive, hostile archives, and the
// updater started only with a valid signature. The updater is never really
// run: the start is recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HttpsPeer.h"
#include "PythonPeer.h"
#include "ShellTestSupport.h"
#include "app/atualizacao/TAtualizacaoAPI.h"
#include "app/atualizacao/TCDownload.h"
#include "app/atualizacao/TPrograma.h"
#include "platform/crypto/DetachedSignature.h"
#include "platform/zip/SafeUnzip.h"

namespace fs = std::filesystem;
using app::TAtualizacaoAPI;

namespace {

constexpr const char* kUsuario = "fretix-teste";
constexpr const char* kSenha = "senha-do-servico-de-teste";

void Executar(const std::string& comando) { ASSERT_EQ(std::system(comando.c_str()), 0) << comando; }

void Escrever(const fs::path& p, const std::string& texto) { std::ofstream(p, std::ios::binary) << texto; }

class AtualizacaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = std::make_unique<testsupport::ProgramaTemporario>("atualizacao");
    chaves_ = programa_->pasta().parent_path() / ("chaves-atualizacao-" + std::to_string(getpid()));
    servidor_ = programa_->pasta().parent_path() / ("servidor-atualizacao-" + std::to_string(getpid()));
    fs::remove_all(servidor_);
    fs::create_directories(servidor_);
    if (!fs::exists(chaves_ / "outra.pem")) {
      fs::create_directories(chaves_);
      Executar("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + (chaves_ / "chave.pem").string() +
               "' 2>/dev/null");
      Executar("openssl pkey -in '" + (chaves_ / "chave.pem").string() + "' -pubout -out '" +
               (chaves_ / "publica.pem").string() + "'");
      Executar("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + (chaves_ / "outra.pem").string() +
               "' 2>/dev/null");
    }
    log_ = servidor_ / "log";
    peer_ = std::make_unique<fxtest::PythonPeer>(
        "update_peer.py",
        std::vector<std::string>{"--cert", fxtest::TestCert("server.pem"), "--key", fxtest::TestCert("server.key"),
                                 "--dir", servidor_.string(), "--log", log_.string(), "--user", kUsuario, "--password",
                                 kSenha, "--delay", "3"});
    Configurar("ok");
    iniciados_.clear();
    TAtualizacaoAPI::Reiniciar();
    TAtualizacaoAPI::IniciarPrograma = [this](const fs::path& p) {
      iniciados_.push_back(p);
      return true;
    };
  }
  void TearDown() override {
    TAtualizacaoAPI::Reiniciar();
    peer_.reset();
    programa_.reset();
  }

  [[nodiscard]] std::string Base() const { return "https://127.0.0.1:" + std::to_string(peer_->Port()); }
  void Configurar(const std::string& modo, const std::string& senha = kSenha, const std::string& esquema = "") {
    std::string endereco = Base() + "/" + modo;
    if (!esquema.empty()) endereco = esquema + endereco.substr(5);
    Escrever(programa_->pasta() / "arquivo.ini",
             "[atualizacao]\nendereco=" + endereco + "\nusuario=" + kUsuario + "\nsenha=" + senha +
                 "\nchavepublica=" + (chaves_ / "publica.pem").string() + "\nca=" + fxtest::TestCert("ca.pem") +
                 "\ntempolimite=1000\n");
  }
  void Versao(const std::string& projeto, int versao, const std::string& url = "") {
    Escrever(servidor_ / (projeto + ".json"),
             "{\"Codprogramas\": 1, \"versao\": " + std::to_string(versao) + ", \"URL\": \"" + url + "\"}");
  }
  static void Assinar(const fs::path& arquivo, const fs::path& chave) {
    Executar("openssl dgst -sha256 -sign '" + chave.string() + "' -out '" + arquivo.string() + ".sig' '" +
             arquivo.string() + "'");
  }
  // An archive in the service's folder, signed with the key given; entries as criar_zip.py takes them.
  void Pacote(const std::string& nome, const std::vector<std::string>& entradas, const std::string& chave = "chave.pem") {
    std::string cmd = "/usr/bin/python3 '" FX_SOURCE_ROOT "/tests/app/atualizacao/criar_zip.py' '" +
                      (servidor_ / nome).string() + "'";
    for (const auto& e : entradas) cmd += " '" + e + "'";
    Executar(cmd);
    Assinar(servidor_ / nome, chaves_ / chave);
  }
  // A new updater (its bytes and signature) ready to be packed.
  std::vector<std::string> Atualizador(const std::string& conteudo, const std::string& chave = "chave.pem") {
    const fs::path f = servidor_ / "novo-atualizador";
    Escrever(f, conteudo);
    Assinar(f, chaves_ / chave);
    return {"FretixAtualizacao=" + f.string(), "FretixAtualizacao.sig=" + f.string() + ".sig"};
  }
  // The updater already installed, with its signature and recorded version.
  void AtualizadorInstalado(const std::string& conteudo, int versao) {
    const fs::path f = programa_->pasta() / "FretixAtualizacao";
    Escrever(f, conteudo);
    Assinar(f, chaves_ / "chave.pem");
    Escrever(programa_->pasta() / "FretixAtualizacao.versao", std::to_string(versao));
  }
  [[nodiscard]] std::string Instalado() const {
    return fxtest::ReadWholeFile((programa_->pasta() / "FretixAtualizacao").string());
  }
  [[nodiscard]] int Pedidos(const std::string& trecho) const {
    const std::string log = fxtest::ReadWholeFile(log_.string());
    int n = 0;
    for (std::size_t p = log.find(trecho); p != std::string::npos; p = log.find(trecho, p + 1)) ++n;
    return n;
  }

  std::unique_ptr<testsupport::ProgramaTemporario> programa_;
  fs::path chaves_, servidor_, log_;
  std::unique_ptr<fxtest::PythonPeer> peer_;
  std::vector<fs::path> iniciados_;
};

TEST_F(AtualizacaoTest, NewerVersionOnlyFromAGoodAnswer) {
  struct Caso {
    const char* nome;
    const char* modo;
    int versao;
    const char* senha;
    const char* esquema;
    bool tem;
  } casos[] = {
      {"newer", "ok", 48, kSenha, "", true},
      {"same", "ok", 47, kSenha, "", false},
      {"older", "ok", 12, kSenha, "", false},
      {"wrong password", "ok", 48, "outra", "", false},
      {"404", "nf", 48, kSenha, "", false},
      {"empty 200", "vazio", 48, kSenha, "", false},
      {"slower than the time-out", "lento", 48, kSenha, "", false},
      {"plain http", "ok", 48, kSenha, "http", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Configurar(caso.modo, caso.senha, caso.esquema);
    Versao("FretixCTe", caso.versao);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(TAtualizacaoAPI::TemAtualizacao(), caso.tem);
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(2500));
  }
  // The credentials travelled as basic authentication, and never to the log.
  EXPECT_GE(Pedidos("\"auth\": true"), 3);
  EXPECT_EQ(Pedidos("projeto=FretixCTe"), 7) << "the http address must not be asked";
  EXPECT_EQ(programa_->LerLog().find(kSenha), std::string::npos);
}

TEST_F(AtualizacaoTest, AnswerMembersMatchWithoutRegardToCase) {
  const auto p = app::TPrograma::DoJson(R"({"VERSAO": 50, "Url": "https://x/y.zip", "nomeexe": "a"})");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->versao, 50);
  EXPECT_EQ(p->url, "https://x/y.zip");
  for (const char* ruim : {"", "[1,2]", "42", "{\"versao\": ", "<html/>"}) EXPECT_FALSE(app::TPrograma::DoJson(ruim)) << ruim;
  EXPECT_FALSE(app::TPrograma::DoJson("{\"a\": \"" + std::string(70000, 'x') + "\"}"));
  EXPECT_FALSE(app::TPrograma::DoJson(std::string(600, '[') + std::string(600, ']')));
}

TEST_F(AtualizacaoTest, MenuEntryWithoutAnAddressSaysSo) {
  const std::string aviso =
      "Endereço de atualização não configurado (arquivo.ini, seção atualizacao, chave endereco).";
  for (const char* ini : {"", "[atualizacao]\nusuario=fretix\nendereco=   \n"}) {
    SCOPED_TRACE(ini);
    programa_->alerta.Limpar();
    fs::remove(programa_->pasta() / "fretixcte.log");
    Escrever(programa_->pasta() / "arquivo.ini", ini);
    TAtualizacaoAPI::DownloadAtualizador();
    EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{aviso});
    EXPECT_NE(programa_->LerLog().find("Erro        : " + aviso), std::string::npos) << programa_->LerLog();
    EXPECT_TRUE(iniciados_.empty());
  }
}

TEST_F(AtualizacaoTest, MissingUpdaterIsDownloadedInstalledAndStarted) {
  Pacote("pacote.zip", Atualizador("#!/bin/sh\necho novo\n"));
  Versao("FretixAtualizacao", 21, Base() + "/arquivos/pacote.zip");
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  EXPECT_EQ(Instalado(), "#!/bin/sh\necho novo\n");
  EXPECT_EQ(TAtualizacaoAPI::VersaoInstalada(), 21);
  ASSERT_EQ(iniciados_.size(), 1u);
  EXPECT_EQ(iniciados_[0], programa_->pasta() / "FretixAtualizacao");
  EXPECT_TRUE((fs::status(iniciados_[0]).permissions() & fs::perms::owner_exec) != fs::perms::none);
  // The archive and its signature are gone; no old copy stays behind.
  EXPECT_FALSE(fs::exists(programa_->pasta() / "pacote.zip"));
  EXPECT_FALSE(fs::exists(programa_->pasta() / "pacote.zip.sig"));
  for (const auto& e : fs::directory_iterator(programa_->pasta()))
    EXPECT_EQ(e.path().filename().string().find("FretixAtualizacao_"), std::string::npos) << e.path();
}

TEST_F(AtualizacaoTest, BadArchivesLeaveTheOldUpdaterInPlace) {
  const fs::path fora = servidor_ / "x";
  Escrever(fora, "x");
  struct Caso {
    const char* nome;
    std::function<void()> preparar;
  } casos[] = {
      {"archive signed by another key", [&] { Pacote("pacote.zip", Atualizador("novo"), "outra.pem"); }},
      {"updater signed by another key", [&] { Pacote("pacote.zip", Atualizador("novo", "outra.pem")); }},
      {"entry leaving the folder", [&] {
         auto e = Atualizador("novo");
         e.push_back("../fora.txt=" + fora.string());
         Pacote("pacote.zip", e);
       }},
      {"absolute entry", [&] {
         auto e = Atualizador("novo");
         e.push_back("/tmp/fora.txt=" + fora.string());
         Pacote("pacote.zip", e);
       }},
      {"link entry", [&] {
         auto e = Atualizador("novo");
         e.push_back("ligacao@/etc/passwd");
         Pacote("pacote.zip", e);
       }},
      {"duplicate names", [&] {
         auto e = Atualizador("novo");
         e.push_back("FretixAtualizacao=" + fora.string());
         Pacote("pacote.zip", e);
       }},
      {"not a ZIP", [&] {
         Escrever(servidor_ / "pacote.zip", "isto nao e um zip");
         Assinar(servidor_ / "pacote.zip", chaves_ / "chave.pem");
       }},
      {"no updater inside", [&] { Pacote("pacote.zip", {"leia.txt=" + fora.string()}); }},
      {"missing signature", [&] {
         Pacote("pacote.zip", Atualizador("novo"));
         fs::remove(servidor_ / "pacote.zip.sig");
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TAtualizacaoAPI::Reiniciar();
    iniciados_.clear();
    AtualizadorInstalado("antigo", 30);
    caso.preparar();
    Versao("FretixAtualizacao", 31, Base() + "/arquivos/pacote.zip");
    const int baixados = Pedidos("/arquivos/pacote.zip\"");
    TAtualizacaoAPI::ExecutarAtualizador();
    TAtualizacaoAPI::AguardarDownload();
    EXPECT_EQ(Pedidos("/arquivos/pacote.zip\""), baixados + 1) << "the archive was not even fetched";
    EXPECT_EQ(Instalado(), "antigo");
    EXPECT_EQ(TAtualizacaoAPI::VersaoInstalada(), 30);
    EXPECT_TRUE(iniciados_.empty());
    EXPECT_FALSE(fs::exists(programa_->pasta().parent_path() / "fora.txt"));
    EXPECT_FALSE(fs::exists(programa_->pasta() / "ligacao"));
    EXPECT_FALSE(fs::exists(programa_->pasta() / "pacote.zip"));
  }
}

TEST_F(AtualizacaoTest, CurrentUpdaterStartsOnlyWithAValidSignature) {
  AtualizadorInstalado("atual", 25);
  Versao("FretixAtualizacao", 25, Base() + "/arquivos/pacote.zip");
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  ASSERT_EQ(iniciados_.size(), 1u);
  EXPECT_EQ(Pedidos("/arquivos/"), 0);
  // Changed after it was signed: never started.
  Escrever(programa_->pasta() / "FretixAtualizacao", "atual, alterado");
  TAtualizacaoAPI::ExecutarAtualizador();
  EXPECT_EQ(iniciados_.size(), 1u);
}

TEST_F(AtualizacaoTest, OldUpdaterIsDownloadedOncePerRun) {
  AtualizadorInstalado("antigo", 19);
  Pacote("pacote.zip", Atualizador("mesma versao"));
  Versao("FretixAtualizacao", 19, Base() + "/arquivos/pacote.zip");
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  EXPECT_EQ(Instalado(), "mesma versao");
  EXPECT_EQ(iniciados_.size(), 1u);
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  EXPECT_EQ(Pedidos("/arquivos/pacote.zip\""), 1);
  EXPECT_EQ(iniciados_.size(), 2u);
}

TEST(DownloadNomeTest, FileAndHostNamesOfAnAddress) {
  struct Caso {
    const char* url;
    const char* arquivo;
    const char* host;
  } casos[] = {
      {"https://Usuario:x@Servidor.Exemplo.COM:8443/pasta/pacote.zip", "pacote.zip", "servidor.exemplo.com"},
      {"pacote.zip", "pacote.zip", "pacote.zip"},
      {"https://h/a?b/c", "bc", "h"},
      {"https://h/baixar/", "", "h"},
      {"https://h/..", "", "h"},
      {"https://h/.", "", "h"},
      {"https://h/a%2F..%2Fb c;rm -rf $HOME", "a2F..2Fbcrm-rfHOME", "h"},
      {"https://h/p/nome$(x).zip", "nomex.zip", "h"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.url);
    EXPECT_EQ(app::TCDownload::NomeArquivo(caso.url), caso.arquivo);
    EXPECT_EQ(app::TCDownload::HostDownload(caso.url), caso.host);
  }
  EXPECT_TRUE(app::TCDownload::EhHttps("HTTPS://h/x"));
  EXPECT_FALSE(app::TCDownload::EhHttps("http://h/x"));
  EXPECT_FALSE(app::TCDownload::EhHttps("ftp://h/x"));
}

TEST(SafeUnzipTest, SizeLimitCountsTheBytesActuallyUnpacked) {
  const fs::path pasta = fs::path(FX_TEST_TMP) / ("unzip-" + std::to_string(getpid()));
  fs::remove_all(pasta);
  fs::create_directories(pasta / "saida");
  Escrever(pasta / "zeros", std::string(1 << 20, '\0'));
  Executar("/usr/bin/python3 '" FX_SOURCE_ROOT "/tests/app/atualizacao/criar_zip.py' '" + (pasta / "a.zip").string() +
           "' 'zeros=" + (pasta / "zeros").string() + "'");
  platform::zip::UnzipLimits limite;
  limite.maxTotalBytes = 1000;
  EXPECT_THROW((void)platform::zip::SafeUnzip::Extract(pasta / "a.zip", pasta / "saida", limite), platform::zip::ZipError);
  EXPECT_EQ(platform::zip::SafeUnzip::Extract(pasta / "a.zip", pasta / "saida").size(), 1u);
  for (const char* nome : {"a/../b", "..", "a/./b", "a//b", "C:x", "a\\b", ""})
    EXPECT_FALSE(platform::zip::SafeUnzip::SafeName(nome)) << nome;
  EXPECT_TRUE(platform::zip::SafeUnzip::SafeName("pasta/arquivo.txt"));
}

}  // namespace
