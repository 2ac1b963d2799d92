// Where the program's written files land: every path the program builds for a
// file it or its user writes, with FX_DATA_DIR set (the data folder) and unset
// (the executable's folder, as before); the one-time move of what an earlier
// run left beside the executable; a data folder that cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AlertaGravador.h"
#include "TestDatabase.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TCopiaSeguranca.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TPastaDados.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TShell.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "framework/ArquivoDatado.h"
#include "print/core/TZORoDFeReport.h"

namespace fs = std::filesystem;

namespace {

// Reads the file whole and in binary, so "\r\n" in a log reaches the comparisons unchanged. A file
// that cannot be opened gives an empty string, which makes a later search for text in it fail
// rather than throw.
std::string Ler(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program folder and, apart from it, a data folder; FX_DATA_DIR names the
// data folder or is unset. Everything is restored when the test ends.
class Pastas {
 public:
  // Creates the program folder only. The data folder is left missing on purpose, so a test that
  // needs it must make it or have the program make it. The process id in the name keeps two runs
  // at the same time out of each other's folders.
  Pastas(const std::string& nome, bool comVariavel) {
    raiz_ = fs::path(FX_TEST_TMP) / ("pasta-dados-" + nome + "-" + std::to_string(::getpid()));
    fs::remove_all(raiz_);
    fs::create_directories(programa());
    // Copied into a string before setenv below: the pointer getenv returns may no longer hold the
    // old value once the variable is changed.
    if (const char* v = std::getenv("FX_DATA_DIR")) antigo_ = v;
    if (comVariavel) setenv("FX_DATA_DIR", dados().c_str(), 1);
    else unsetenv("FX_DATA_DIR");
    // Only the path counts here, no such file is created. With FX_DATA_DIR unset, the data folder
    // is expected to be the parent of this path.
    app::TShell::DefinirArquivoPrograma(programa() / "fretixcte");
    app::TShell::DefinirPastaDados({});
    app::TShell::DefinirAlerta(&alerta);
  }
  // Undoes the process-wide settings, since later tests run in the same process. The alert is
  // taken from the shell before the member it points to is destroyed.
  ~Pastas() {
    if (antigo_) setenv("FX_DATA_DIR", antigo_->c_str(), 1);
    else unsetenv("FX_DATA_DIR");
    app::TShell::DefinirArquivoPrograma({});
    app::TShell::DefinirAlerta(nullptr);
    app::TRelogio::Liberar();
    // The error code overloads keep the destructor from throwing, for instance when a test never
    // made the data folder. The owner's rights come back first because remove_all cannot empty a
    // folder that lacks write permission.
    std::error_code ec;
    fs::permissions(dados(), fs::perms::owner_all, ec);
    fs::remove_all(raiz_, ec);
  }
  [[nodiscard]] fs::path programa() const { return raiz_ / "programa"; }
  [[nodiscard]] fs::path dados() const { return raiz_ / "dados"; }
  // The shell holds this object's address while the test runs, so a Pastas must stay where it was
  // built and not be copied.
  testsupport::AlertaGravador alerta;

 private:
  fs::path raiz_;
  // Empty means the variable was unset before the test, which is not the same as set to an empty
  // text; the destructor unsets it again in that case.
  std::optional<std::string> antigo_;
};

// Lists files and subfolders alike, as paths relative to pasta, sorted because the iteration order
// of a directory is unspecified. A folder that does not exist gives an empty list instead of an
// exception.
std::vector<std::string> Conteudo(const fs::path& pasta) {
  std::vector<std::string> nomes;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(pasta, ec)) nomes.push_back(fs::relative(e.path(), pasta).string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

// Runs one table of cases twice. Each case writes through the program's own code and returns the
// path that code reports, which is then compared with the expected folder and looked up on disk.
TEST(PastaDados, EveryWrittenFileLandsInTheDataFolder) {
  for (const bool comVariavel : {true, false}) {
    SCOPED_TRACE(comVariavel ? "FX_DATA_DIR set" : "FX_DATA_DIR unset");
    Pastas p(comVariavel ? "com" : "sem", comVariavel);
    const fs::path esperada = comVariavel ? p.dados() : p.programa();
    // Asked before Preparar, so the path must come out right even while the data folder does not
    // exist yet.
    EXPECT_EQ(app::TShell::PastaDados(), esperada);
    (void)app::TPastaDados::Preparar();
    // A fixed clock makes the screenshot's name predictable: 14 December 2026, 18:59:00 becomes
    // Emitente_14-12-2026_18-59-00.bmp. The destructor of Pastas releases it.
    app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 12, 14, 18, 59, 0));

    struct Caso {
      const char* oque;
      std::function<fs::path()> gravar;  // writes (or places) the file; its path
      fs::path relativo;                 // where it must be in the data folder; empty: any name there
    };
    // The order of the cases matters: the rotation case resizes the log that the case before it
    // wrote, and the screenshot case adds its entry to the new log that the rotation leaves.
    const std::vector<Caso> casos = {
        {"arquivo.ini, read by the connection settings",
         [&] {
           // The stream is a temporary, closed at the end of this statement, so the text is on
           // disk before the settings are read on the next line.
           std::ofstream(esperada / "arquivo.ini") << "[bd]\nnome=empresa_da_pasta\n";
           EXPECT_EQ(app::TConfiguracaoBanco::LerDoPrograma().nome, "empresa_da_pasta");
           return app::TShell::ArquivoIni();
         },
         "arquivo.ini"},
        {"error log",
         [] {
           app::TLogErro::GravaLog("Emitente", "", "Gravar", "falhou", false, false);
           return app::TLogErro::ArquivoLog();
         },
         "fretixcte.log"},
        {"error log rotation",
         [] {
           // Stretches the short log to exactly the rotation size, so the next entry must push it
           // aside without the test writing that much text.
           fs::resize_file(app::TLogErro::ArquivoLog(), app::TLogErro::kTamanhoRotacao);
           app::TLogErro::GravaLog("Emitente", "", "Gravar", "de novo", false, false);
           auto velho = app::TLogErro::ArquivoLog();
           // The += operator joins without a separator and gives "fretixcte.log.1"; the / operator
           // would name a file inside a folder called fretixcte.log.
           return velho += ".1";
         },
         "fretixcte.log.1"},
        {"error screenshot",
         [] {
           app::TLogErro::GravaLog("Emitente", "", "Gravar", "com foto", false, true);
           return app::TLogErro::PastaFotos() / "Emitente_14-12-2026_18-59-00.bmp";
         },
         "LOG/Emitente_14-12-2026_18-59-00.bmp"},
        {"backup folder", [] { return app::TShell::SubpastaDados(app::TCopiaSeguranca::kPastaBackup); }, "BACKUP"},
        {"dated entity file",
         [] { return fs::path(vx::ArquivoDatado::Pasta()) / vx::ArquivoDatado::Grava("entidade", "{}"); }, ""},
        {"fiscal documents (default folder)",
         [] { return fs::path(dfe::TZORoDFe::Criar()->Configuracoes().Arquivos().PathSalvar()); }, "Docs/"},
        {"PDFs (default folder)", [] { return fs::path(print::TZORoDFeReport().PathPDF()); }, "pdf/"},
        {"services table the user writes",
         [] {
           auto c = dfe::TZORoDFe::Criar();
           // The table's file name is derived from this name: "ZORoCTeServicos" must give
           // ZORoCTeServicos.ini in the data folder. It is set before the path is asked for.
           c->Configuracoes().WebServices().ResourceName = "ZORoCTeServicos";
           const fs::path tabela = c->Configuracoes().Arquivos().IniServicos();
           std::ofstream(tabela) << "[CTe_SP_H]\n";
           return tabela;
         },
         "ZORoCTeServicos.ini"},
    };
    for (const auto& c : casos) {
      SCOPED_TRACE(c.oque);
      const fs::path caminho = c.gravar();
      // With no expected name, only the folder is checked, by putting the returned file name under
      // it. Path comparison sees a trailing slash, so "Docs/" matches only a default folder that
      // is itself returned with the slash.
      EXPECT_EQ(caminho, esperada / (c.relativo.empty() ? caminho.filename() : c.relativo));
      if (!caminho.has_filename()) continue;  // a default folder, created when a document is written
      EXPECT_TRUE(fs::exists(caminho));
    }
    // The entry written after the rotation must be in the current log, not in the ".1" file.
    EXPECT_NE(Ler(esperada / "fretixcte.log").find("com foto"), std::string::npos);
    // Checked only with the variable set: unset, both folders are the same one and the files
    // belong there. Subfolders count too, so even an empty folder left beside the executable fails
    // this.
    if (comVariavel) {
      EXPECT_EQ(Conteudo(p.programa()), std::vector<std::string>{}) << "nothing beside the executable";
    }
  }
}

// Fills the program folder as an earlier run would have, puts one clashing file in the data
// folder, and runs Preparar twice: the first call moves, the second must find nothing to do.
TEST(PastaDados, WhatAnEarlierRunLeftBesideTheProgramMovesOnceAndIsLogged) {
  Pastas p("mudanca", true);
  auto escrever = [](const fs::path& arquivo, const std::string& texto) {
    fs::create_directories(arquivo.parent_path());
    std::ofstream(arquivo) << texto;
  };
  escrever(p.programa() / "arquivo.ini", "[bd]\nnome=antiga\n");
  escrever(p.programa() / "configcte.ini", "[CertificadoCTe]\n11222333000181=velho\n");
  escrever(p.programa() / "ZORoCTeServicos.ini", "[CTe_SP_H]\n");
  escrever(p.programa() / "fretixcte.log", "entrada antiga\r\n");
  escrever(p.programa() / "LOG" / "Cidade_01-01-2026_10-00-00.bmp", "BM");
  escrever(p.programa() / "BACKUP" / "Empresa_01-01-2026_10-00-00.sql", "dump");
  escrever(p.programa() / "Schemas" / "CTe" / "cte_v4.00.xsd", "<xs:schema/>");
  // The same file in both places with different values, "velho" and "novo", so that the test can
  // tell which one survived. This call also creates the data folder, so the move has to work into
  // a folder that already exists.
  escrever(p.dados() / "configcte.ini", "[CertificadoCTe]\n11222333000181=novo\n");

  const auto movidos = app::TPastaDados::Preparar();
  // Seven entries lie beside the program. configcte.ini stays because the data folder has its own,
  // and Schemas stays because it is not written by a run, which leaves five. A folder such as LOG
  // counts as one, whatever it holds.
  EXPECT_EQ(movidos.size(), 5u);
  for (const char* nome : {"arquivo.ini", "ZORoCTeServicos.ini", "fretixcte.log", "LOG", "BACKUP"}) {
    SCOPED_TRACE(nome);
    EXPECT_FALSE(fs::exists(p.programa() / nome));
    EXPECT_TRUE(fs::exists(p.dados() / nome));
  }
  // Read through the program's own settings, which shows that the moved file is the one now in
  // use.
  EXPECT_EQ(app::TConfiguracaoBanco::LerDoPrograma().nome, "antiga");
  EXPECT_TRUE(fs::exists(p.dados() / "BACKUP" / "Empresa_01-01-2026_10-00-00.sql"));
  EXPECT_TRUE(fs::exists(p.dados() / "LOG" / "Cidade_01-01-2026_10-00-00.bmp"));
  // The data folder's own file wins; the old one stays where it was.
  EXPECT_NE(Ler(p.dados() / "configcte.ini").find("novo"), std::string::npos);
  EXPECT_TRUE(fs::exists(p.programa() / "configcte.ini"));
  EXPECT_TRUE(fs::exists(p.programa() / "Schemas" / "CTe" / "cte_v4.00.xsd")) << "program files stay";

  const std::string log = Ler(p.dados() / "fretixcte.log");
  // rfind with position 0 tests only the start of the text, so this asks whether the log begins
  // with the old entry. New entries must be added after it.
  EXPECT_EQ(log.rfind("entrada antiga\r\n", 0), 0u) << "the old log goes on in the data folder";
  EXPECT_NE(log.find("Erro        : " + (p.programa() / "arquivo.ini").string() + " -> " +
                     (p.dados() / "arquivo.ini").string()),
            std::string::npos)
      << log;
  // configcte.ini is still in both folders at this point, so a file left behind because of a clash
  // must not be reported as moved either.
  EXPECT_TRUE(app::TPastaDados::Preparar().empty()) << "once";
}

TEST(PastaDados, AFolderThatCannotBeWrittenStopsTheStartNamingIt) {
  Pastas p("bloqueada", true);
  // Root writes through a folder's mode bits; the kernel's own files refuse it.
  const bool root = ::geteuid() == 0;
  // /sys/kernel serves for root because sysfs refuses new files there whatever the user. Any other
  // user gets an ordinary folder with its write permission taken away.
  fs::path somenteLeitura = root ? fs::path("/sys/kernel") : p.dados();
  if (!root) {
    fs::create_directories(somenteLeitura);
    // Mode 0500: the folder can be listed and entered, so writing is the only thing that fails.
    // The destructor of Pastas gives the permission back.
    fs::permissions(somenteLeitura, fs::perms::owner_read | fs::perms::owner_exec);
  }
  fs::create_directories(p.programa());
  // A regular file used below as if it were a folder: nothing can be created under "arquivo", not
  // even by root.
  std::ofstream(p.programa() / "arquivo") << "x";
  struct Caso {
    fs::path pasta;
  } casos[] = {{somenteLeitura}, {p.programa() / "arquivo" / "dados"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pasta.string());
    // The variable is changed within the same process, so Preparar has to look the folder up anew
    // on each call.
    setenv("FX_DATA_DIR", c.pasta.c_str(), 1);
    try {
      (void)app::TPastaDados::Preparar();
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      // Compared as a prefix up to the colon. The reason that follows is left out of the
      // comparison and only shown when the test fails.
      EXPECT_EQ(std::string(e.what()).rfind("Não é possível gravar na pasta de dados " + c.pasta.string() + ": ", 0),
                0u)
          << e.what();
    }
  }
}

// The data folder and its settings steer where documents go and whom the
// program trusts: a folder another account may change (itself or one above
// it) stops the start before anything is written there, saying how to fix
// it; so does a settings file others may change.
TEST(PastaDados, AFolderOthersCanChangeIsRefusedAtStartSayingHowToFixIt) {
  Pastas p("aberta", true);
  fs::create_directories(p.dados());
  // Mode 0777, set explicitly because the umask would have cut it at creation. The first case
  // relies on it and prepares nothing itself.
  fs::permissions(p.dados(), fs::perms::all);
  const std::string pasta = p.dados().string();
  // The cases run in order and each preparar starts from the state the one before left, so they
  // cannot be reordered freely. mensagem is compared as a prefix, which lets the second case leave
  // out the advice at the end.
  struct Caso {
    const char* oque;
    std::function<void()> preparar;
    std::string mensagem;
  } casos[] = {
      {"the data folder 0777", [] {},
       "Pasta de dados " + pasta + " recusada: a pasta pode ser alterada por outros usuários. Outros usuários poderiam "
       "trocar as configurações e a tabela de serviços. Corrija com \"chmod go-w " + pasta +
       "\" (e o mesmo nas pastas acima dela que outros possam alterar) ou escolha outra pasta em FX_DATA_DIR."},
      {"a folder above it 0777",
       [&] {
         // The outer folder is closed while the inner one is made, and opened again as the last
         // step. The inner folder is 0700 and the variable names it, so only the folder above can
         // be the cause of the refusal.
         fs::permissions(p.dados(), fs::perms::owner_all);
         fs::create_directories(p.dados() / "interna");
         fs::permissions(p.dados() / "interna", fs::perms::owner_all);
         setenv("FX_DATA_DIR", (p.dados() / "interna").c_str(), 1);
         fs::permissions(p.dados(), fs::perms::all);
       },
       "Pasta de dados " + pasta + "/interna recusada: a pasta pode ser alterada por outros usuários."},
      {"arquivo.ini writable by others",
       [&] {
         // Closes the folder and points the variable back at it, so that the settings file is the
         // only thing left that others can change.
         fs::permissions(p.dados(), fs::perms::owner_all);
         setenv("FX_DATA_DIR", pasta.c_str(), 1);
         std::ofstream(p.dados() / "arquivo.ini") << "[bd]\nnome=x\n";
         // Mode 0602: the owner reads and writes, and others may write.
         fs::permissions(p.dados() / "arquivo.ini", fs::perms::owner_read | fs::perms::owner_write |
                                                         fs::perms::others_write);
       },
       "Arquivo " + pasta + "/arquivo.ini recusado: o arquivo pode ser alterado por outros usuários. Corrija com "
       "\"chmod go-w " + pasta + "/arquivo.ini\" ou remova-o (um link deve levar a um arquivo que só você possa "
       "alterar)."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    c.preparar();
    try {
      (void)app::TPastaDados::Preparar();
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.mensagem, 0), 0u) << e.what();
    }
    // The log's path follows the data folder of the current case, so this shows the refusal came
    // before even a log entry was written there.
    EXPECT_FALSE(fs::exists(app::TLogErro::ArquivoLog())) << "something was written there";
  }
  // Fixed as the message says, the start goes on.
  fs::permissions(p.dados() / "arquivo.ini", fs::perms::others_write, fs::perm_options::remove);
  // The variable still names this folder and the folder is already 0700 from the last case, so
  // removing the file's write bit for others is enough.
  EXPECT_NO_THROW((void)app::TPastaDados::Preparar());
}

// The permission bits of a file or folder.
unsigned Modo(const fs::path& p) {
  // The mask 07777 keeps the set-id and sticky bits along with the usual nine, so an unexpected
  // one shows up too. A path that cannot be read gives 0, which equals no mode expected below, so
  // a missing file fails its case.
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(PastaDados, EverythingTheProgramWritesIsItsUsersOnlyWhateverTheUmask) {
  Pastas p("privados", true);
  // With umask 022 a plain creation gives 0644 for files and 0755 for folders. The 0600 and 0700
  // expected below can therefore come only from the program. The umask belongs to the whole
  // process, so the old one is put back after the writing.
  const mode_t antes = ::umask(022);  // what a desktop session usually gives
  // What an earlier run left beside the program keeps its mode when it moves
  // into the data folder: only what is made from now on is private.
  std::ofstream(p.programa() / "arquivo.ini") << "[bd]\nnome=antiga\n";
  // Set explicitly to 0644, the mode expected again after the move.
  fs::permissions(p.programa() / "arquivo.ini", fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
  const fs::path nova = p.dados();

  (void)app::TPastaDados::Preparar();  // the program's start
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 3, 4, 21, 30, 0));
  app::TLogErro::GravaLog("Emitente", "", "Gravar", "falhou", false, true);
  const auto componente = dfe::TZORoDFe::Criar();
  ASSERT_TRUE(componente->Gravar("35260311222333000181570010000000011000000010-cte.xml", "<CTe/>", "", true));
  fs::path xml;
  // Gravar was given a bare file name and chose the folder itself, so the file is searched for in
  // the whole data folder instead of assuming its subfolder.
  for (const auto& e : fs::recursive_directory_iterator(nova))
    if (e.path().filename() == "35260311222333000181570010000000011000000010-cte.xml") xml = e.path();
  ASSERT_FALSE(xml.empty());
  // Written over, it stays private.
  ASSERT_TRUE(componente->Gravar(xml.string(), "<CTe versao=\"4.00\"/>", "", true));

  std::optional<fs::path> dump;
  std::unique_ptr<testsupport::TestDatabase> banco;
  // The dump needs both a test database and pg_dump. Without either, dump stays empty, its two
  // cases are left out and the test ends as skipped.
  if (testsupport::TestDatabase::Available() && app::TCopiaSeguranca::LocalizarPgDump()) {
    banco = std::make_unique<testsupport::TestDatabase>("fxmodos");
    auto c = banco->Connect();
    // A few handmade tables stand in for the full schema. The 300 md5 texts of 32 characters give
    // the dump some 9,600 characters of row data.
    c->ExecuteRaw("create table configuracao (horabackup varchar(20))");
    c->ExecuteRaw("insert into configuracao values (null)");
    c->ExecuteRaw("create table copiadeseguranca (codusuariologado int, modulo varchar(20))");
    c->ExecuteRaw("create table dados as select md5(i::text) as t from generate_series(1, 300) i");
    p.alerta.Responder(false);
    const auto r = app::TCopiaSeguranca::Executar(*c, banco->params(), "Modos", 1, p.alerta);
    ASSERT_TRUE(r.concluido) << r.mensagem;
    dump = r.arquivo;
  }
  ::umask(antes);

  struct Caso {
    const char* oque;
    fs::path caminho;
    unsigned modo;
  };
  std::vector<Caso> casos = {
      {"data folder", nova, 0700},
      {"error log", app::TLogErro::ArquivoLog(), 0600},
      {"screenshots' folder", app::TLogErro::PastaFotos(), 0700},
      {"fiscal documents' folder", xml.parent_path(), 0700},
      {"a CT-e XML", xml, 0600},
      {"an older file, moved in", nova / "arquivo.ini", 0644},
  };
  if (dump) {
    casos.push_back({"backups' folder", dump->parent_path(), 0700});
    casos.push_back({"a dump", *dump, 0600});
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    // Printed in octal because the comparison itself reports decimal numbers: 0600 would appear as
    // 384.
    EXPECT_EQ(Modo(c.caminho), c.modo) << std::oct << Modo(c.caminho) << " " << c.caminho;
  }
  // Comes last so that the checks above have already run; a failure among them still fails the
  // test.
  if (!dump) GTEST_SKIP() << "the dump's mode was not checked: " << testsupport::TestDatabase::SkipReason();
}

TEST(PastaDados, SubfolderIsCreatedOnDemandOrNamed) {
  Pastas p("subpasta", true);
  // Neither the data folder nor XML exists yet, so one call has to create the whole chain.
  EXPECT_EQ(app::TShell::SubpastaDados("XML/CTe"), p.dados() / "XML" / "CTe");
  EXPECT_TRUE(fs::is_directory(p.dados() / "XML" / "CTe"));
  std::ofstream(p.dados() / "ocupado") << "x";
  try {
    (void)app::TShell::SubpastaDados("ocupado/PDF");
    ADD_FAILURE() << "a file in the way was accepted";
  } catch (const std::runtime_error& e) {
    // The message must carry the full path that could not be made, not just the part passed in.
    EXPECT_NE(std::string(e.what()).find((p.dados() / "ocupado" / "PDF").string()), std::string::npos) << e.what();
  }
}

TEST(PastaDados, RelativeVariableIsTakenFromTheWorkingFolder) {
  Pastas p("relativa", false);
  // The working folder belongs to the process. It is restored before Pastas deletes its folders,
  // as the process would otherwise be left standing in a deleted one.
  const fs::path antes = fs::current_path();
  fs::current_path(p.programa());
  // From raiz/programa, "../dados/" must come out as raiz/dados: joined to the working folder,
  // with the ".." resolved and the final slash dropped, or the comparison below fails. The data
  // folder does not exist here, so resolving it cannot depend on that.
  setenv("FX_DATA_DIR", "../dados/", 1);
  EXPECT_EQ(app::TShell::PastaDados(), p.dados());
  fs::current_path(antes);
}

}  // namespace
