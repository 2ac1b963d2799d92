// The application update against a local HTTPS update service (test CA):
// version checks, the signed updater archive, hostile archives and hostile
// services (an archive that is also a key, a name like the program's), and
// the updater started only with a valid signature, from the file that was
// checked. The updater is mostly not really run: the start is recorded with
// what its open file holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpsPeer.h"
#include "PythonPeer.h"
#include "ShellTestSupport.h"
#include "app/atualizacao/TAtualizacaoAPI.h"
#include "app/atualizacao/TCDownload.h"
#include "app/atualizacao/TPrograma.h"
#include "app/shell/TProcesso.h"

namespace fs = std::filesystem;
using app::TAtualizacaoAPI;

namespace {

constexpr const char* kUsuario = "fretix-teste";
constexpr const char* kSenha = "senha-do-servico-de-teste";

// The command goes through the shell, so callers put paths in single quotes. A failed ASSERT
// returns from this helper alone: the case is marked as failed, but the caller goes on with its
// next statement.
void Executar(const std::string& comando) { ASSERT_EQ(std::system(comando.c_str()), 0) << comando; }

// The stream is a temporary, closed at the end of the statement, so the bytes are there for
// whatever runs next, such as openssl or the peer. An existing file is truncated and keeps its
// permissions.
void Escrever(const fs::path& p, const std::string& texto) { std::ofstream(p, std::ios::binary) << texto; }

std::string Ler(const fs::path& p) { return fxtest::ReadWholeFile(p.string()); }

// What an open file holds, read through its descriptor.
std::string LerDescritor(int fd) {
  std::string r;
  char b[4096];
  for (off_t pos = 0;;) {
    // pread takes its own position and leaves the descriptor's offset where it was, so looking at
    // the file does not disturb a later reader. The end of the file and an error both end the
    // loop, with what was read so far as the result.
    const ssize_t n = pread(fd, b, sizeof b, pos);
    if (n <= 0) break;
    r.append(b, static_cast<std::size_t>(n));
    pos += n;
  }
  return r;
}

// Every file under a folder with its bytes, but the error log and its
// pictures' folder (the tests' program folder is also their data folder).
std::map<std::string, std::string> Fotografia(const fs::path& pasta) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    const std::string nome = fs::relative(e.path(), pasta).string();
    // rfind with position 0 is a test for a prefix. As the names are relative to the folder, "LOG"
    // also covers what lies inside a folder whose name starts that way.
    if (nome.rfind("fretixcte.log", 0) == 0 || nome.rfind("LOG", 0) == 0) continue;
    // An entry that is not a regular file gets a fixed mark instead of bytes, so a folder that
    // appears or vanishes still makes two snapshots differ.
    r[nome] = e.is_regular_file() ? Ler(e.path()) : std::string("<pasta>");
  }
  return r;
}

// The fixture gives each case a program folder, a service folder served over HTTPS by the Python
// peer, and an arquivo.ini that joins the two. A case places answers with Versao and archives with
// Pacote, calls TAtualizacaoAPI, and then judges by the program folder, the peer's request log and
// the recorded starts. TAtualizacaoAPI is used through static members, so its state outlives a
// case and is reset before and after each one.
class AtualizacaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    programa_ = std::make_unique<testsupport::ProgramaTemporario>("atualizacao");
    // The process id in both names keeps test programs running at the same time apart. SetUp
    // empties the service's folder but not the keys' folder, where keys already made are used
    // again.
    chaves_ = programa_->pasta().parent_path() / ("chaves-atualizacao-" + std::to_string(getpid()));
    servidor_ = programa_->pasta().parent_path() / ("servidor-atualizacao-" + std::to_string(getpid()));
    fs::remove_all(servidor_);
    fs::create_directories(servidor_);
    // This is the last file the block makes, so finding it means that all four keys were reached.
    // An interrupted generation is therefore repeated from the start.
    if (!fs::exists(chaves_ / "outra-publica.pem")) {
      fs::create_directories(chaves_);
      // Two pairs are made: the public half of chave.pem is the one Configurar gives the program,
      // while outra.pem signs what the program must refuse.
      Executar("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + (chaves_ / "chave.pem").string() +
               "' 2>/dev/null");
      Executar("openssl pkey -in '" + (chaves_ / "chave.pem").string() + "' -pubout -out '" +
               (chaves_ / "publica.pem").string() + "'");
      Executar("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + (chaves_ / "outra.pem").string() +
               "' 2>/dev/null");
      Executar("openssl pkey -in '" + (chaves_ / "outra.pem").string() + "' -pubout -out '" +
               (chaves_ / "outra-publica.pem").string() + "'");
    }
    log_ = servidor_ / "log";
    peer_ = std::make_unique<fxtest::PythonPeer>(
        "update_peer.py",
        std::vector<std::string>{"--cert", fxtest::TestCert("server.pem"), "--key", fxtest::TestCert("server.key"),
                                 "--dir", servidor_.string(), "--log", log_.string(), "--user", kUsuario, "--password",
                                 kSenha});
    // This has to follow the start of the peer, because the address written to arquivo.ini
    // contains the peer's port.
    Configurar("ok");
    // Downloads and unpacking land in the system's temporary folder: here
    // one of this case's own, to see what stays behind.
    temporaria_ = servidor_ / "tmp";
    // The folder must exist even when nothing is downloaded, since fs::is_empty throws for a
    // missing path and TemporariaVazia would then fail for the wrong reason.
    fs::create_directories(temporaria_);
    Definir("TMPDIR", temporaria_.string());
    iniciados_.clear();
    TAtualizacaoAPI::Reiniciar();
    // Stands in for the real start. The bytes are read through the descriptor at the moment of the
    // call, since the path could name another file later, and true reports a start although
    // nothing runs. The lambda holds this, so it must not be called once the fixture is gone.
    TAtualizacaoAPI::IniciarPrograma = [this](int fd, const fs::path& p) {
      iniciados_.push_back(p);
      conteudosIniciados_.push_back(LerDescritor(fd));
      return true;
    };
  }
  void TearDown() override {
    TAtualizacaoAPI::Reiniciar();
    peer_.reset();
    programa_.reset();
    // An empty optional means the variable did not exist before the case. It is removed again,
    // because a variable set to an empty string is not the same as an absent one.
    for (const auto& [v, valor] : ambienteAntes_) {
      if (valor) ::setenv(v.c_str(), valor->c_str(), 1);
      else ::unsetenv(v.c_str());
    }
  }
  // Sets a variable of this process until the case ends.
  void Definir(const std::string& v, const std::string& valor) {
    // Only the first call for a name records the old value. A second call in the same case would
    // otherwise save the case's own value and TearDown would restore that.
    if (ambienteAntes_.count(v) == 0) {
      // The value is copied into a string at once, since the pointer getenv returns may no longer
      // be valid after the setenv below.
      const char* atual = std::getenv(v.c_str());
      ambienteAntes_[v] = atual ? std::optional<std::string>(atual) : std::nullopt;
    }
    ::setenv(v.c_str(), valor.c_str(), 1);
  }

  [[nodiscard]] std::string Base() const { return "https://127.0.0.1:" + std::to_string(peer_->Port()); }
  // The time-out is far above what the local peer needs, however busy the
  // machine; only the case of a peer that never answers shortens it.
  // chavePadrao: no chavepublica, so the key is atualizacao.pem among the
  // program's files (the good key is put there).
  void Configurar(const std::string& modo, const std::string& senha = kSenha, const std::string& esquema = "",
                  int tempoLimiteMs = 60000, bool chavePadrao = false) {
    // The first part of the path, here modo, selects how the peer behaves: "ok" answers normally,
    // while "nf", "vazio" and "mudo" are used for a 404, an empty answer and silence.
    std::string endereco = Base() + "/" + modo;
    if (!esquema.empty()) endereco = esquema + endereco.substr(5);
    if (chavePadrao) fs::copy_file(chaves_ / "publica.pem", programa_->pasta() / "atualizacao.pem",
                                   fs::copy_options::overwrite_existing);
    // Each call replaces the whole file, so nothing of an earlier configuration remains. The text
    // has a single section and ends with a line break, which lets a case append one more key to
    // that section.
    Escrever(programa_->pasta() / "arquivo.ini",
             "[atualizacao]\nendereco=" + endereco + "\nusuario=" + kUsuario + "\nsenha=" + senha +
                 (chavePadrao ? std::string() : "\nchavepublica=" + (chaves_ / "publica.pem").string()) +
                 "\nca=" + fxtest::TestCert("ca.pem") + "\ntempolimite=" + std::to_string(tempoLimiteMs) + "\n");
  }
  void Versao(const std::string& projeto, int versao, const std::string& url = "") {
    // The answer is a file named after the project, and a later call replaces it. The url is
    // inserted without JSON escaping, so it must hold no quotes or backslashes; left empty, it
    // announces a version with nothing to fetch.
    Escrever(servidor_ / (projeto + ".json"),
             "{\"Codprogramas\": 1, \"versao\": " + std::to_string(versao) + ", \"URL\": \"" + url + "\"}");
  }
  static void Assinar(const fs::path& arquivo, const fs::path& chave) {
    // Writes a detached signature beside the file, over the bytes it has now. Changing the file
    // afterwards leaves a signature that no longer fits, which several cases rely on. The key is
    // the private one.
    Executar("openssl dgst -sha256 -sign '" + chave.string() + "' -out '" + arquivo.string() + ".sig' '" +
             arquivo.string() + "'");
  }
  // An archive in the service's folder, signed with the key given; entries as criar_zip.py takes them.
  void Pacote(const std::string& nome, const std::vector<std::string>& entradas, const std::string& chave = "chave.pem") {
    std::string cmd = "/usr/bin/python3 '" FX_SOURCE_ROOT "/tests/app/atualizacao/criar_zip.py' '" +
                      (servidor_ / nome).string() + "'";
    // An entry is "name=source file" or, for a link, "name@target". Each is put in single quotes
    // for the shell, so it must not contain one itself.
    for (const auto& e : entradas) cmd += " '" + e + "'";
    Executar(cmd);
    // The signature covers the finished archive, so it can be made only after the script has
    // written it. It is separate from the updater's own signature, which travels inside as an
    // entry.
    Assinar(servidor_ / nome, chaves_ / chave);
  }
  // A new updater (its bytes, signature and version) ready to be packed;
  // a negative version packs none.
  std::vector<std::string> Atualizador(const std::string& conteudo, const std::string& chave = "chave.pem",
                                       int versao = 31) {
    // The file names are fixed, so a second call overwrites the first one's files. The result
    // holds only paths, read when Pacote runs; pack one updater before preparing the next. The key
    // given here signs the updater, not the archive.
    const fs::path f = servidor_ / "novo-atualizador";
    Escrever(f, conteudo);
    Assinar(f, chaves_ / chave);
    std::vector<std::string> e{"FretixAtualizacao=" + f.string(), "FretixAtualizacao.sig=" + f.string() + ".sig"};
    if (versao >= 0) {
      Escrever(servidor_ / "versao", std::to_string(versao) + "\n");
      e.push_back("FretixAtualizacao.versao=" + (servidor_ / "versao").string());
    }
    return e;
  }
  // The updater already installed, with its signature and recorded version.
  void AtualizadorInstalado(const std::string& conteudo, int versao) {
    const fs::path f = programa_->pasta() / "FretixAtualizacao";
    Escrever(f, conteudo);
    Assinar(f, chaves_ / "chave.pem");
    // Written without a line break, while Atualizador packs the number with one, so both forms of
    // the version file get read.
    Escrever(programa_->pasta() / "FretixAtualizacao.versao", std::to_string(versao));
  }
  [[nodiscard]] std::string Instalado() const {
    return fxtest::ReadWholeFile((programa_->pasta() / "FretixAtualizacao").string());
  }
  [[nodiscard]] int Pedidos(const std::string& trecho) const {
    // The log is read afresh and covers the whole case, so cases that loop compare counts from
    // before and after. A search text that ends in a quote, such as /arquivos/pacote.zip", leaves
    // out the request for pacote.zip.sig.
    const std::string log = fxtest::ReadWholeFile(log_.string());
    int n = 0;
    for (std::size_t p = log.find(trecho); p != std::string::npos; p = log.find(trecho, p + 1)) ++n;
    return n;
  }

  std::unique_ptr<testsupport::ProgramaTemporario> programa_;
  fs::path chaves_, servidor_, log_;
  // The program's own executable, whose bytes no hostile service may change.
  void Programa() {
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // written in one piece, the E of ELF would become part of the escape.
    Escrever(programa_->pasta() / "fretixcte", "\x7f" "ELF programa original");
    fs::permissions(programa_->pasta() / "fretixcte", fs::perms::owner_all);
  }
  [[nodiscard]] bool TemporariaVazia() const { return fs::is_empty(temporaria_); }

  std::unique_ptr<fxtest::PythonPeer> peer_;
  fs::path temporaria_;
  std::vector<fs::path> iniciados_;
  // Filled together with iniciados_, but the loops that clear that list between rounds leave this
  // one alone. The same index fits both only in a case that has not cleared either.
  std::vector<std::string> conteudosIniciados_;
  std::map<std::string, std::optional<std::string>> ambienteAntes_;
};

// An update is reported only for a number above the program's own, which counts as 47 here: 48 is
// newer, 47 and 12 are not. The remaining rows all offer 48, so only the bad password, answer or
// scheme can be what makes them false.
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
      {"never answers", "mudo", 48, kSenha, "", false},
      {"plain http", "ok", 48, kSenha, "http", false},
  };
  constexpr int kLimiteCurtoMs = 1000;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const bool mudo = std::string(caso.modo) == "mudo";
    // Only the silent peer gets the one second limit. With the other rows a short limit could
    // expire on a busy machine and give the expected false without the reason under test.
    Configurar(caso.modo, caso.senha, caso.esquema, mudo ? kLimiteCurtoMs : 60000);
    Versao("FretixCTe", caso.versao);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(TAtualizacaoAPI::TemAtualizacao(), caso.tem);
    // The silent peer is left when the limit runs out, not before.
    if (mudo) {
      // Only a lower bound is checked. An upper one would depend on how busy the machine is.
      EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(kLimiteCurtoMs));
    }
  }
  // The credentials travelled as basic authentication, and never to the log.
  EXPECT_GE(Pedidos("\"auth\": true"), 3);
  // Eight rows less the plain http one make seven. The row with the wrong password is counted too,
  // since the request is made before it is refused.
  EXPECT_EQ(Pedidos("projeto=FretixCTe"), 7) << "the http address must not be asked";
  EXPECT_EQ(programa_->LerLog().find(kSenha), std::string::npos);
}

TEST_F(AtualizacaoTest, AnswerMembersMatchWithoutRegardToCase) {
  const auto p = app::TPrograma::DoJson(R"({"VERSAO": 50, "Url": "https://x/y.zip", "nomeexe": "a"})");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->versao, 50);
  EXPECT_EQ(p->url, "https://x/y.zip");
  // Each of these is refused as a whole: nothing at all, JSON that is not an object, an object cut
  // short, and a page instead of JSON.
  for (const char* ruim : {"", "[1,2]", "42", "{\"versao\": ", "<html/>"}) EXPECT_FALSE(app::TPrograma::DoJson(ruim)) << ruim;
  // This one is a well-formed object, so it is its length of over 70000 bytes that has to get it
  // refused.
  EXPECT_FALSE(app::TPrograma::DoJson("{\"a\": \"" + std::string(70000, 'x') + "\"}"));
  // The brackets balance, 600 deep. The call must come back with a refusal instead of exhausting
  // the stack.
  EXPECT_FALSE(app::TPrograma::DoJson(std::string(600, '[') + std::string(600, ']')));
}

TEST_F(AtualizacaoTest, MenuEntryWithoutAnHttpsAddressSaysSo) {
  const std::string semEndereco =
      "Endereço de atualização não configurado (arquivo.ini, seção atualizacao, chave endereco).";
  const std::string semHttps = "Endereço de atualização sem https (arquivo.ini, seção atualizacao, chave endereco).";
  const struct {
    std::string ini, aviso;
  } casos[] = {
      {"", semEndereco},
      {"[atualizacao]\nusuario=fretix\nendereco=   \n", semEndereco},
      {"[atualizacao]\nendereco=http://127.0.0.1:" + std::to_string(peer_->Port()) + "/ok\n", semHttps},
      {"[atualizacao]\nendereco=ftp://127.0.0.1/ok\n", semHttps},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.ini);
    // Messages and log are emptied for each row, so that the text found below comes from this row
    // and not from the one before.
    programa_->alerta.Limpar();
    fs::remove(programa_->pasta() / "fretixcte.log");
    Escrever(programa_->pasta() / "arquivo.ini", caso.ini);
    TAtualizacaoAPI::DownloadAtualizador();
    // Comparing the whole list also proves that the message was shown exactly once and with no
    // other beside it.
    EXPECT_EQ(programa_->alerta.Mensagens(), std::vector<std::string>{caso.aviso});
    EXPECT_NE(programa_->LerLog().find("Erro        : " + caso.aviso), std::string::npos) << programa_->LerLog();
    EXPECT_TRUE(iniciados_.empty());
  }
  EXPECT_EQ(Pedidos("getversao"), 0) << "an address that is not https was asked";
  // At the login the same address is only logged: the check never stops it.
  fs::remove(programa_->pasta() / "fretixcte.log");
  programa_->alerta.Limpar();
  // arquivo.ini is still the one from the last row, the ftp address, which is why the text about
  // missing https is expected below.
  EXPECT_FALSE(TAtualizacaoAPI::TemAtualizacao());
  EXPECT_TRUE(programa_->alerta.Mensagens().empty());
  EXPECT_NE(programa_->LerLog().find(semHttps), std::string::npos);
}

TEST_F(AtualizacaoTest, MissingUpdaterIsDownloadedInstalledAndStarted) {
  Pacote("pacote.zip", Atualizador("#!/bin/sh\necho novo\n", "chave.pem", 21));
  Versao("FretixAtualizacao", 21, Base() + "/arquivos/pacote.zip");
  TAtualizacaoAPI::ExecutarAtualizador();
  // The download may still be going on when ExecutarAtualizador returns, so the folder and the
  // recorded starts are looked at only after this wait.
  TAtualizacaoAPI::AguardarDownload();
  EXPECT_EQ(Instalado(), "#!/bin/sh\necho novo\n");
  EXPECT_EQ(TAtualizacaoAPI::VersaoInstalada(), 21);
  ASSERT_EQ(iniciados_.size(), 1u);
  EXPECT_EQ(iniciados_[0], programa_->pasta() / "FretixAtualizacao");
  EXPECT_EQ(conteudosIniciados_[0], "#!/bin/sh\necho novo\n");
  // Escrever made the updater as an ordinary file without execute permission, so the permission
  // must have been added on the way to the program folder.
  EXPECT_TRUE((fs::status(iniciados_[0]).permissions() & fs::perms::owner_exec) != fs::perms::none);
  // The archive and its signature never came into the program's folder, and
  // the download's private folder is gone; no old copy stays behind.
  EXPECT_TRUE(TemporariaVazia());
  for (const auto& e : fs::directory_iterator(programa_->pasta())) {
    // The underscore matters: FretixAtualizacao.sig and FretixAtualizacao.versao belong in the
    // folder and must not match.
    EXPECT_EQ(e.path().filename().string().find("FretixAtualizacao_"), std::string::npos) << e.path();
    EXPECT_EQ(e.path().filename().string().find("pacote"), std::string::npos) << e.path();
  }
}

TEST_F(AtualizacaoTest, TheRecordedVersionIsTheSignedOne) {
  // The service announces 99, the signed archive carries 22: 22 is recorded,
  // and the service's claim does not make the program download again and again.
  AtualizadorInstalado("antigo", 21);
  Pacote("pacote.zip", Atualizador("novo", "chave.pem", 22));
  Versao("FretixAtualizacao", 99, Base() + "/arquivos/pacote.zip");
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  EXPECT_EQ(Instalado(), "novo");
  EXPECT_EQ(TAtualizacaoAPI::VersaoInstalada(), 22);
  EXPECT_EQ(iniciados_.size(), 1u);
  // The service still announces 99 against the recorded 22, so going by the numbers alone would
  // fetch again. The second run must start the installed updater without another download.
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  EXPECT_EQ(Pedidos("/arquivos/pacote.zip\""), 1);
  EXPECT_EQ(iniciados_.size(), 2u);
  EXPECT_EQ(conteudosIniciados_.back(), "novo");
}

TEST_F(AtualizacaoTest, HostileServiceChangesNothingInTheProgramFolder) {
  // The key is atualizacao.pem among the program's files, as shipped.
  Configurar("ok", kSenha, "", 60000, true);
  const std::string chave = Ler(chaves_ / "publica.pem");
  const fs::path invasor = servidor_ / "invasor";
  struct Caso {
    const char* nome;
    const char* arquivo;  // the name the service's URL member gives
    std::function<void()> preparar;
    const char* motivo;   // what the error log says
  } casos[] = {
      {"an archive that is also a key, signed by that key", "atualizacao.pem",
       [&] {
         // The entry that carries these bytes is named fretixcte, like the program's own
         // executable. Unpacked without checks, it would replace the program.
         Escrever(invasor, "\x7f" "ELF programa do invasor");
         auto e = Atualizador("invasor", "outra.pem");
         e.push_back("fretixcte=" + invasor.string());
         e.push_back("atualizacao.pem=" + (chaves_ / "outra-publica.pem").string());
         Pacote("interno.zip", e, "outra.pem");
         // One file that reads as two things: the key's PEM text stands at the front, and ZIP
         // readers find their directory from the end, so the archive after it still opens. Saved
         // under this name in the program folder, it would become the key that its own signature
         // is checked with.
         Escrever(servidor_ / "atualizacao.pem", Ler(chaves_ / "outra-publica.pem") + Ler(servidor_ / "interno.zip"));
         Assinar(servidor_ / "atualizacao.pem", chaves_ / "outra.pem");
       },
       "the archive's signature does not verify"},
      {"a signed archive that would replace the key", "pacote.zip",
       [&] {
         // This archive and its updater are both signed with the good key, so the refusal has to
         // come from the entry's name and not from a signature.
         auto e = Atualizador("novo");
         e.push_back("atualizacao.pem=" + (chaves_ / "outra-publica.pem").string());
         Pacote("pacote.zip", e);
       },
       "the archive would replace the update's public key (atualizacao.pem)"},
      {"404 for the program's name", "fretixcte", [] {}, "Falha ao baixar a atualização."},
      {"404 for the updater's name", "FretixAtualizacao", [] {}, "Falha ao baixar a atualização."},
      {"404 for the key's name", "atualizacao.pem", [] {}, "Falha ao baixar a atualização."},
  };
  for (const auto& caso : casos)
    for (const bool instalado : {true, false}) {
      SCOPED_TRACE(std::string(caso.nome) + (instalado ? ", updater installed" : ", no updater"));
      TAtualizacaoAPI::Reiniciar();
      iniciados_.clear();
      for (const char* f : {"FretixAtualizacao", "FretixAtualizacao.sig", "FretixAtualizacao.versao"})
        fs::remove(programa_->pasta() / f);
      // The log stays because Pedidos counts in it, and folders stay because the temporary one is
      // among them. The archives go, so that the 404 rows really find nothing under their names.
      for (const auto& e : fs::directory_iterator(servidor_))
        if (e.is_regular_file() && e.path().filename() != "log") fs::remove(e.path());
      fs::remove(programa_->pasta() / "fretixcte.log");
      Programa();
      if (instalado) AtualizadorInstalado("antigo", 30);
      caso.preparar();
      // 31 is above the installed 30, so a download is due in both rounds; without an updater it
      // is due anyway.
      Versao("FretixAtualizacao", 31, Base() + "/arquivos/" + caso.arquivo);
      // Taken after the updater, the key and the program are in place, so a difference later can
      // only come from the update itself.
      const auto antes = Fotografia(programa_->pasta());
      const int pedidos = Pedidos(std::string("/arquivos/") + caso.arquivo + "\"");
      TAtualizacaoAPI::ExecutarAtualizador();
      TAtualizacaoAPI::AguardarDownload();
      // Without this check a run that never contacted the service would pass, since it also leaves
      // the folder unchanged.
      EXPECT_EQ(Pedidos(std::string("/arquivos/") + caso.arquivo + "\""), pedidos + 1) << "the download was not tried";
      EXPECT_EQ(Fotografia(programa_->pasta()), antes);
      EXPECT_EQ(Ler(programa_->pasta() / "fretixcte"), "\x7f" "ELF programa original");
      EXPECT_EQ(Ler(programa_->pasta() / "atualizacao.pem"), chave);
      // A failed update does not fall back on the installed updater, even though that one carries
      // a good signature.
      EXPECT_TRUE(iniciados_.empty());
      EXPECT_TRUE(TemporariaVazia());
      EXPECT_NE(programa_->LerLog().find(caso.motivo), std::string::npos) << programa_->LerLog();
    }
}

TEST_F(AtualizacaoTest, ADownloadLandsInItsOwnPrivateFolderUnderTheProgramsNames) {
  // The program's updater has the same name, and the signature file holds no real signature. The
  // download class only fetches the pair, so it reports success; checking the signature is left to
  // its caller.
  Escrever(servidor_ / "FretixAtualizacao", "arquivo");
  Escrever(servidor_ / "FretixAtualizacao.sig", "assinatura");
  auto c = app::TConfiguracaoAtualizacao::LerDoPrograma();
  fs::path baixado;
  std::string arquivo, assinatura;
  fs::perms modoPasta{}, modoArquivo{};
  {
    // The inner block decides when the download object is destroyed. Its folder must still be
    // there for the checks inside and be gone at the check after the block.
    app::TCDownload d(c);
    d.PastaDownload = temporaria_;
    d.OnTerminarDownload = [&](bool cancelado, bool sucesso, const fs::path& p) {
      EXPECT_FALSE(cancelado);
      EXPECT_TRUE(sucesso);
      baixado = p;
      // Contents and permissions are copied inside the callback, while the files surely exist.
      arquivo = Ler(p);
      assinatura = Ler(p.string() + ".sig");
      modoPasta = fs::status(p.parent_path()).permissions();
      modoArquivo = fs::status(p).permissions();
    };
    ASSERT_TRUE(d.Baixar(Base() + "/arquivos/FretixAtualizacao"));
    d.Aguardar();
    // The saved name is fixed and owes nothing to the address, which asked for FretixAtualizacao.
    EXPECT_EQ(baixado.filename(), "pacote.zip");
    // Exactly one folder lies between the file and the chosen place: the private one made for this
    // download.
    EXPECT_EQ(baixado.parent_path().parent_path(), temporaria_);
    EXPECT_EQ(arquivo, "arquivo");
    EXPECT_EQ(assinatura, "assinatura");
    EXPECT_EQ(modoPasta, fs::perms::owner_all);
    EXPECT_EQ(modoArquivo, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(programa_->pasta() / "FretixAtualizacao"));
    // A plain http address is not fetched.
    EXPECT_FALSE(d.Baixar("http://127.0.0.1:" + std::to_string(peer_->Port()) + "/arquivos/FretixAtualizacao"));
  }
  EXPECT_TRUE(TemporariaVazia()) << "the folder goes with the download";
  EXPECT_EQ(Pedidos("/arquivos/FretixAtualizacao\""), 1);
}

// Each row spoils one thing and leaves the rest good, so that it reaches the check it is meant
// for. Every row must fetch the archive, and then keep the old updater and its version, start
// nothing and leave no unpacked file behind.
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
         // Joined to the folder, this name would land one level above it; the loop looks for it in
         // the program folder's parent.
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
         // The same name now appears twice with different bytes, so the file that was checked and
         // the file that was installed might not be the same one.
         e.push_back("FretixAtualizacao=" + fora.string());
         Pacote("pacote.zip", e);
       }},
      {"not a ZIP", [&] {
         // Signed with the good key, so the signature passes and only the format is left to refuse
         // it.
         Escrever(servidor_ / "pacote.zip", "isto nao e um zip");
         Assinar(servidor_ / "pacote.zip", chaves_ / "chave.pem");
       }},
      {"no updater inside", [&] { Pacote("pacote.zip", {"leia.txt=" + fora.string()}); }},
      {"missing signature", [&] {
         Pacote("pacote.zip", Atualizador("novo"));
         // Only the signature is missing; the archive itself can still be fetched. Later rows sign
         // again, so the removal does not reach them.
         fs::remove(servidor_ / "pacote.zip.sig");
       }},
      {"no version inside", [&] { Pacote("pacote.zip", Atualizador("novo", "chave.pem", -1)); }},
      {"a version that is not a number", [&] {
         auto e = Atualizador("novo", "chave.pem", -1);
         // The text starts with a valid 31. A reader that stops at the first character that is not
         // a digit would accept it, so the whole content has to be a number.
         Escrever(servidor_ / "versao-ruim", "31 e meio");
         e.push_back("FretixAtualizacao.versao=" + (servidor_ / "versao-ruim").string());
         Pacote("pacote.zip", e);
       }},
      {"older than the installed updater", [&] { Pacote("pacote.zip", Atualizador("novo", "chave.pem", 25)); }},
      {"a file that is also a folder", [&] {
         auto e = Atualizador("novo");
         // lib is asked for both as a file and as the folder holding lib/x, and the two cannot
         // exist together.
         e.push_back("lib=" + fora.string());
         e.push_back("lib/x=" + fora.string());
         Pacote("pacote.zip", e);
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TAtualizacaoAPI::Reiniciar();
    iniciados_.clear();
    // Version 30 is below the announced 31, so the download is due. The row whose archive carries
    // 25 shows that the signed number is compared too, whatever the service announces.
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
    EXPECT_FALSE(fs::exists(programa_->pasta() / "lib"));
    EXPECT_TRUE(TemporariaVazia());
  }
}

TEST_F(AtualizacaoTest, CurrentUpdaterStartsOnlyWithAValidSignature) {
  AtualizadorInstalado("atual", 25);
  // The offer equals the installed version and no archive exists, so the updater must start
  // without any request under /arquivos/.
  Versao("FretixAtualizacao", 25, Base() + "/arquivos/pacote.zip");
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  ASSERT_EQ(iniciados_.size(), 1u);
  EXPECT_EQ(conteudosIniciados_[0], "atual");
  EXPECT_EQ(Pedidos("/arquivos/"), 0);
  // Changed after it was signed: never started.
  Escrever(programa_->pasta() / "FretixAtualizacao", "atual, alterado");
  TAtualizacaoAPI::ExecutarAtualizador();
  EXPECT_EQ(iniciados_.size(), 1u);
  // A link in its place is not followed.
  Escrever(servidor_ / "atual", "atual");
  fs::remove(programa_->pasta() / "FretixAtualizacao");
  // The target holds the very bytes that were signed, and the signature file is still in place.
  // Being a link is thus the only reason left for not starting it.
  fs::create_symlink(servidor_ / "atual", programa_->pasta() / "FretixAtualizacao");
  TAtualizacaoAPI::ExecutarAtualizador();
  EXPECT_EQ(iniciados_.size(), 1u);
}

TEST_F(AtualizacaoTest, TheKeyCountsOnlyFromAPlaceNoOtherAccountControls) {
  // The key admits what code the program starts: one that another account may
  // have changed, or chosen through arquivo.ini, admits nothing.
  AtualizadorInstalado("atual", 25);
  Versao("FretixAtualizacao", 25, Base() + "/arquivos/pacote.zip");
  Configurar("ok", kSenha, "", 60000, true);
  const fs::path chave = programa_->pasta() / "atualizacao.pem";
  const fs::path ini = programa_->pasta() / "arquivo.ini";
  // The first run must succeed with everything in order. Only then do the unchanged counts below
  // show that the change made before each one caused the refusal.
  TAtualizacaoAPI::ExecutarAtualizador();
  ASSERT_EQ(iniciados_.size(), 1u) << "the key among the program's files, as it is";
  fs::permissions(chave, fs::perms::others_write, fs::perm_options::add);
  TAtualizacaoAPI::ExecutarAtualizador();
  EXPECT_EQ(iniciados_.size(), 1u) << "a key others may write";
  // Each permission is put back before the next one is changed, so that every refusal has a single
  // cause.
  fs::permissions(chave, fs::perms::others_write, fs::perm_options::remove);
  fs::permissions(ini, fs::perms::group_write, fs::perm_options::add);
  TAtualizacaoAPI::ExecutarAtualizador();
  EXPECT_EQ(iniciados_.size(), 1u) << "settings others may write";
  fs::permissions(ini, fs::perms::group_write, fs::perm_options::remove);
  // The line falls into the section atualizacao, the only one in the file. It names the same good
  // key that was accepted above, so only the relative form of the path is new.
  std::ofstream(ini, std::ios::app) << "chavepublica=atualizacao.pem\n";
  TAtualizacaoAPI::ExecutarAtualizador();
  EXPECT_EQ(iniciados_.size(), 1u) << "a key named by a relative path";
  EXPECT_NE(programa_->LerLog().find("Chave de atualização atualizacao.pem recusada: o caminho não é absoluto."),
            std::string::npos)
      << programa_->LerLog();
}

TEST_F(AtualizacaoTest, WhatRunsIsTheFileThatWasCheckedWithoutTheProgramsSecrets) {
  // The updater really runs here. Between its check and its start the file
  // at its path is replaced: the checked one still runs, and it finds none
  // of the program's secrets in its environment.
  const fs::path marca = servidor_ / "marca", ambiente = servidor_ / "ambiente";
  // Each file is written under a .tmp name and moved into place, so it never shows up half
  // written. The environment goes first and the mark last: once the mark exists, both files are
  // complete.
  const std::string verificado = "#!/bin/sh\nenv > '" + ambiente.string() + ".tmp'\nmv '" + ambiente.string() +
                                 ".tmp' '" + ambiente.string() + "'\necho verificado > '" + marca.string() +
                                 ".tmp'\nmv '" + marca.string() + ".tmp' '" + marca.string() + "'\n";
  AtualizadorInstalado(verificado, 25);
  fs::permissions(programa_->pasta() / "FretixAtualizacao", fs::perms::owner_all);
  // Same version and no address, so nothing is downloaded and the installed script is the one that
  // starts.
  Versao("FretixAtualizacao", 25);
  // The variables are set in this process, from which the updater would inherit them; TearDown
  // puts the old values back.
  for (const char* v : app::TProcesso::kVariaveisRetidas) Definir(v, "segredo-do-programa");
  Definir("FX_TESTE_COMUM", "herdada");
  TAtualizacaoAPI::IniciarPrograma = [&](int fd, const fs::path& p) {
    const fs::path outro = p.string() + ".outro";
    Escrever(outro, "#!/bin/sh\necho trocado > '" + marca.string() + "'\n");
    fs::permissions(outro, fs::perms::owner_all);
    // The rename puts another file at the path, while the descriptor still refers to the one that
    // was checked. Writing into the existing file instead would have changed the checked one as
    // well.
    fs::rename(outro, p);
    return app::TProcesso::IniciarAberto(fd, p.string(), {});
  };
  // The wait below polls every 20 ms up to 6000 times, about two minutes at most, and ends as soon
  // as the mark appears.
  TAtualizacaoAPI::ExecutarAtualizador();
  // The updater runs apart; a generous limit, for a busy machine.
  for (int i = 0; i < 6000 && !fs::exists(marca); ++i) usleep(20000);
  EXPECT_EQ(Ler(marca), "verificado\n");
  const std::string env = Ler(ambiente);
  // Shows that the environment was really captured and passed on; the absence of the secrets would
  // otherwise prove nothing.
  EXPECT_NE(env.find("FX_TESTE_COMUM=herdada"), std::string::npos) << env;
  for (const char* v : app::TProcesso::kVariaveisRetidas) EXPECT_EQ(env.find(std::string(v) + "="), std::string::npos) << v;
}

TEST_F(AtualizacaoTest, OldUpdaterIsDownloadedOncePerRun) {
  AtualizadorInstalado("antigo", 19);
  Pacote("pacote.zip", Atualizador("mesma versao", "chave.pem", 19));
  // Installed, packed and offered are all 19. CurrentUpdaterStartsOnlyWithAValidSignature fetches
  // nothing for equal numbers at 25, so an updater this old is fetched even though nothing newer
  // is offered.
  Versao("FretixAtualizacao", 19, Base() + "/arquivos/pacote.zip");
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  EXPECT_EQ(Instalado(), "mesma versao");
  EXPECT_EQ(iniciados_.size(), 1u);
  TAtualizacaoAPI::ExecutarAtualizador();
  TAtualizacaoAPI::AguardarDownload();
  // The installed version is still 19 after the download, so its age alone would ask for another
  // one. The second run starts the updater without fetching it again.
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
    // Only harmless characters survive in the name: percent signs, spaces, semicolons and dollar
    // signs are dropped, and %2F is not decoded, so it cannot turn into a slash. A trailing slash,
    // "." and ".." give an empty name.
    EXPECT_EQ(app::TCDownload::NomeArquivo(caso.url), caso.arquivo);
    // The host comes in lower case, without the user, the password or the port; text with no
    // scheme is returned as it is.
    EXPECT_EQ(app::TCDownload::HostDownload(caso.url), caso.host);
  }
  // The scheme is compared without regard to case, so capital letters do not get a good address
  // refused.
  EXPECT_TRUE(app::TCDownload::EhHttps("HTTPS://h/x"));
  EXPECT_FALSE(app::TCDownload::EhHttps("http://h/x"));
  EXPECT_FALSE(app::TCDownload::EhHttps("ftp://h/x"));
}

}  // namespace
