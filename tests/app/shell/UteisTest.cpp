// Text, date and field helpers; the error log's layout and rotation, and a
// log that cannot be written; the connection settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "DiscoCheio.h"
#include "ShellTestSupport.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "app/shell/TTentativasLogin.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/db/DbError.h"

using app::TUteis;
namespace db = platform::db;

namespace {

// Unsets the variables for one case and gives them back their values on every
// way out of it, a failed assertion too, so later cases of the program see them.
class VariaveisAfastadas {
 public:
  explicit VariaveisAfastadas(std::initializer_list<const char*> nomes) {
    for (const char* v : nomes) {
      const char* a = std::getenv(v);
      guardadas_.push_back({v, a ? a : "", a != nullptr});
      unsetenv(v);
    }
  }
  ~VariaveisAfastadas() {
    for (const auto& g : guardadas_) {
      if (g.tinha) setenv(g.nome, g.antes.c_str(), 1);
      else unsetenv(g.nome);
    }
  }
  VariaveisAfastadas(const VariaveisAfastadas&) = delete;
  VariaveisAfastadas& operator=(const VariaveisAfastadas&) = delete;

 private:
  struct Variavel {
    const char* nome;
    std::string antes;
    bool tinha;
  };
  std::vector<Variavel> guardadas_;
};

TEST(Uteis, ValidaData) {
  struct Caso {
    const char* texto;
    bool valida;
  };
  const Caso casos[] = {
      {"15/08/2024", true},  {"15082024", true},   {"29/02/2024", true}, {"29/02/2025", false},
      {"31/02/2025", false}, {"  /  /    ", false}, {"010125", true},     {"1/1/2025", false},
      {"32/01/2024", false}, {"15/13/2024", false}, {"ab/cd/efgh", false}, {"", false},
      {"15/08/24", true},    {"15-08-2024", false},
  };
  for (const auto& c : casos) EXPECT_EQ(TUteis::ValidaData(c.texto), c.valida) << '"' << c.texto << '"';
}

TEST(Uteis, TextHelpers) {
  EXPECT_TRUE(TUteis::ContemString("57", {"55", "57", "67"}));
  EXPECT_FALSE(TUteis::ContemString("57 ", {"55", "57", "67"}));
  EXPECT_FALSE(TUteis::ContemString("57", {}));
  EXPECT_EQ(TUteis::RemoveMascara("12.345.678/0001-90"), "12345678000190");
  EXPECT_EQ(TUteis::RemoveMascara("(a) b-c"), "abc");
  EXPECT_EQ(TUteis::RemoveAcentos("Conceição Ação ÁÉÍÓÚ àèìòù ç ñ"), "Conceicao Acao AEIOU aeiou c n");
  EXPECT_EQ(TUteis::RemoveAcentos("plain ASCII 123"), "plain ASCII 123");
  EXPECT_EQ(TUteis::RemoveAcentos("€"), "?");
  EXPECT_EQ(TUteis::FormataFloatSQL(1.5), "1.5");
  EXPECT_EQ(TUteis::FormataFloatSQL(2), "2");
  EXPECT_EQ(TUteis::ListaString("a;b,,c", ";,"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(TUteis::NomeArquivoSeguro("Transportes Silva Ltda"), "Transportes_Silva_Ltda");
  EXPECT_EQ(TUteis::NomeArquivoSeguro("../../etc/Conceição & Cia"), "etcConceicao__Cia");
  EXPECT_EQ(TUteis::NomeArquivoSeguro("///"), "arquivo");
}

TEST(Uteis, FormataTelefone) {
  struct Caso {
    const char* digitado;
    const char* esperado;
  };
  const Caso casos[] = {
      {"(11) 3456-7890", "(11)3456-7890"}, {"34567890", "(  )3456-7890"},  {"987654321", "(  )98765-4321"},
      {"11987654321", "(11)98765-4321"},   {"1234567", "1234567"},         {"(1) 2", "(1) 2"},
  };
  platform::dataset::MemDataSet ds;
  ds.AddColumn("telefone", db::FieldType::String, 20);
  ds.AddRow({"(11) 3456-7890"});
  ds.Open();
  TUteis::FormataTelefone(ds.FieldByName("telefone"));
  EXPECT_EQ(ds.FieldByName("telefone").AsString(), "(11) 3456-7890") << "browse state: untouched";
  for (const auto& c : casos) {
    ds.Edit();
    ds.FieldByName("telefone").SetValue(c.digitado);
    TUteis::FormataTelefone(ds.FieldByName("telefone"));
    EXPECT_EQ(ds.FieldByName("telefone").AsString(), c.esperado) << c.digitado;
    ds.Cancel();
  }
}

TEST(LogErro, EntryLayout) {
  testsupport::ProgramaTemporario programa("log-layout");
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 12, 14, 18, 59, 0));
  app::TLogErro::GravaLog("Cidade", "cidade", "ChamaLista", "falhou\r\nsegunda linha", false, false);
  app::TLogErro::GravaLog("", "  ", "", "só a mensagem", false, false);
  const std::string traco(70, '-');
  EXPECT_EQ(programa.LerLog(),
            traco + "\r\n" + "Data / Hora : 14/12/2026 18:59:00\r\n" + "Modulo      : Cidade\r\n" +
                "Tabela      : cidade\r\n" + "Função      : ChamaLista\r\n" + "Erro        : falhou\r\nsegunda linha\r\n" +
                traco + "\r\n" + traco + "\r\n" + "Data / Hora : 14/12/2026 18:59:00\r\n" +
                "Erro        : só a mensagem\r\n" + traco + "\r\n");
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "not shown unless asked";
  EXPECT_TRUE(std::filesystem::is_directory(programa.pasta() / "LOG"));
}

TEST(LogErro, ScreenshotLineAndShownMessage) {
  testsupport::ProgramaTemporario programa("log-foto");
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 12, 14, 18, 59, 0));
  app::TLogErro::GravaLog("Emitente", "emitente", "GravarEmitente", "erro x", true, true);
  const auto foto = programa.pasta() / "LOG" / "Emitente_14-12-2026_18-59-00.bmp";
  EXPECT_TRUE(std::filesystem::exists(foto));
  EXPECT_NE(programa.LerLog().find("Foto        : " + foto.string() + "\r\nErro        : erro x\r\n"), std::string::npos);
  EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"erro x"}));

  programa.alerta.fotoOk = false;  // a screenshot that fails leaves its line out
  std::filesystem::remove(programa.pasta() / "fretixcte.log");
  app::TLogErro::GravaLog("Emitente", "", "", "erro y", false, true);
  EXPECT_EQ(programa.LerLog().find("Foto"), std::string::npos);
  EXPECT_NE(programa.LerLog().find("Erro        : erro y"), std::string::npos);

  app::TLogErro::GravaLog("../../fora", "", "", "erro z", false, true);
  EXPECT_FALSE(std::filesystem::exists(programa.pasta().parent_path() / "fora_14-12-2026_18-59-00.bmp"));
}

// A message that arrives while the log cannot be written: the entry the log
// could not take is lost, never the message the clerk was to see.
struct MensagemPerdida {};

// The log only records. A full disk, a log that is read-only or not a file
// never turns into an error of its own: nothing is thrown, the message asked
// to be shown is shown (a database error in Portuguese), and standard error
// gets one short line per entry not written.
TEST(LogErro, AFullDiskOrAnUnwritableLogNeverHidesTheMessage) {
  testsupport::ProgramaTemporario programa("log-falha");
  const auto log = programa.pasta() / "fretixcte.log";
  const std::string aviso = "fretixcte: o log de erros não pôde ser gravado: ";
  const platform::db::DbError perdida(platform::db::DbError::Kind::ConnectionLost,
                                      "server closed the connection unexpectedly", "", "COMMIT");
  // Both ways in: a text shown as it is, a database error shown in Portuguese.
  const auto registrar = [&] {
    app::TLogErro::GravaLog("Cidade", "cidade", "Gravar", "erro a mostrar", true, false);
    app::TLogErro::GravaLog("CTE", "cte", "Gravar", perdida, true, true);
  };
  const std::vector<std::string> mostradas{"erro a mostrar", app::TErroBanco::kConexaoPerdida};
  auto linhasDeAviso = [&](const std::string& erros) {
    int n = 0;
    for (auto p = erros.find(aviso); p != std::string::npos; p = erros.find(aviso, p + 1)) ++n;
    return n;
  };

  // A full disk: the log already holds more than the little the save may
  // still write. The save runs in a child (a file size limit stands in for the
  // disk) whose standard error is a pipe, which no such limit reaches.
  {
    std::ofstream(log, std::ios::binary) << std::string(200, 'x');
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const int fim = fxtest::GravarComDiscoCheio<MensagemPerdida>(64, [&] {
      ::dup2(tubo[1], STDERR_FILENO);
      programa.alerta.Limpar();
      registrar();
      if (programa.alerta.Mensagens() != mostradas) throw MensagemPerdida{};
    });
    ::close(tubo[1]);
    std::string erros;
    char bloco[512];
    for (ssize_t n; (n = ::read(tubo[0], bloco, sizeof bloco)) > 0;) erros.append(bloco, static_cast<size_t>(n));
    ::close(tubo[0]);
    EXPECT_EQ(fim, 1) << "0: a message was lost; 2: the log threw";
    EXPECT_EQ(linhasDeAviso(erros), 2) << erros;
    EXPECT_EQ(std::filesystem::file_size(log), 200u) << "nothing half written";
  }

  // A log that cannot be opened: read-only (root writes through a file's mode
  // bits, so for root the data folder is one of the kernel's, where no file
  // can be made), and a folder in the log's place.
  const bool root = ::geteuid() == 0;
  struct Caso {
    const char* oque;
    std::function<void()> preparar;
  } casos[] = {
      {"read-only",
       [&] {
         if (root) {
           app::TShell::DefinirPastaDados("/sys/kernel");
           return;
         }
         std::filesystem::remove_all(log);
         std::ofstream(log) << "antes\n";
         std::filesystem::permissions(log, std::filesystem::perms::owner_read);
       }},
      {"a folder in its place",
       [&] {
         app::TShell::DefinirPastaDados(programa.pasta());
         std::filesystem::remove_all(log);
         std::filesystem::create_directory(log);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    c.preparar();
    programa.alerta.Limpar();
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(registrar());
    const std::string erros = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(programa.alerta.Mensagens(), mostradas);
    EXPECT_EQ(linhasDeAviso(erros), 2) << erros;
  }
  app::TShell::DefinirPastaDados(programa.pasta());
  std::filesystem::remove_all(log);
  // Writable again: the next entry is written.
  app::TLogErro::GravaLog("Cidade", "", "", "de novo", false, false);
  EXPECT_NE(programa.LerLog().find("Erro        : de novo"), std::string::npos);
}

TEST(LogErro, RotatesAtTwentyMebibytes) {
  testsupport::ProgramaTemporario programa("log-rotacao");
  const auto log = programa.pasta() / "fretixcte.log";
  auto velho = log;
  velho += ".1";
  struct Caso {
    std::uintmax_t tamanho;
    bool roda;
  };
  const Caso casos[] = {{20'971'519, false}, {20'971'520, true}, {25'000'000, true}};
  for (const auto& c : casos) {
    std::filesystem::remove(log);
    std::filesystem::remove(velho);
    { std::ofstream(log, std::ios::binary) << 'x'; }
    std::filesystem::resize_file(log, c.tamanho);
    app::TLogErro::GravaLog("f", "e", false, false);
    EXPECT_EQ(std::filesystem::exists(velho), c.roda) << c.tamanho;
    if (c.roda) {
      EXPECT_EQ(std::filesystem::file_size(velho), c.tamanho);
      EXPECT_LT(std::filesystem::file_size(log), 400u) << "a fresh log holds the new entry";
    }
  }
  // Two rotations in a row leave only the newest old generation.
  std::filesystem::resize_file(log, 20'971'520);
  app::TLogErro::GravaLog("f", "segunda", false, false);
  EXPECT_LT(std::filesystem::file_size(velho), 21'000'000u);
  EXPECT_GE(std::filesystem::file_size(velho), 20'971'520u);
  EXPECT_FALSE(std::filesystem::exists(programa.pasta() / "fretixcte.log.2"));
}

TEST(ConfiguracaoBanco, FileThenLibpqVariablesThenDefaults) {
  testsupport::ProgramaTemporario programa("config");
  const auto ini = programa.pasta() / "arquivo.ini";
  const VariaveisAfastadas afastadas{"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE"};
  auto c = app::TConfiguracaoBanco::Ler(ini);
  EXPECT_EQ(c.host, "127.0.0.1");
  EXPECT_EQ(c.nome, "fretix");
  EXPECT_EQ(c.login, "postgres");
  EXPECT_EQ(c.senhaBanco, "") << "no password is built in";
  EXPECT_EQ(c.porta, 5432);

  setenv("PGHOST", "db.local", 1);
  setenv("PGPORT", "6000", 1);
  setenv("PGPASSWORD", "do-ambiente", 1);
  c = app::TConfiguracaoBanco::Ler(ini);
  EXPECT_EQ(c.host, "db.local");
  EXPECT_EQ(c.porta, 6000);
  EXPECT_EQ(c.senhaBanco, "do-ambiente");

  std::ofstream(ini) << "[bd]\r\nhost = 10.0.0.5\r\nnome=empresa1\r\nusuario=ana\r\nsenha=x\r\n"
                        "[DadosBanco]\r\nLOGIN=fretix\r\nsenha=s3cr3t\r\nporta=abc\r\n";
  c = app::TConfiguracaoBanco::Ler(ini);
  EXPECT_EQ(c.host, "10.0.0.5");
  EXPECT_EQ(c.nome, "empresa1");
  EXPECT_EQ(c.usuario, "ana");
  EXPECT_EQ(c.senha, "x");
  EXPECT_EQ(c.login, "fretix");
  EXPECT_EQ(c.senhaBanco, "s3cr3t");
  EXPECT_EQ(c.porta, 5432) << "a port that is not a number counts as 5432";
  const auto p = c.Parametros("empresa1");
  EXPECT_EQ(p.database, "empresa1");
  EXPECT_EQ(p.port, 5432);
  EXPECT_EQ(c.Parametros("").database, "postgres");
}

TEST(ConfiguracaoBanco, AnEmptyHostIsThisMachinesSocketNeverTheEnvironments) {
  // Without a host libpq would go wherever PGHOST points, with the TLS of a
  // local server.
  testsupport::ProgramaTemporario programa("host-vazio");
  const auto ini = programa.pasta() / "arquivo.ini";
  const VariaveisAfastadas afastadas{"PGHOST", "PGSSLMODE"};
  setenv("PGHOST", "db.outro.com.br", 1);
  for (const char* texto : {"[bd]\nhost=\n", "[bd]\nhost =  \n"}) {
    SCOPED_TRACE(texto);
    std::ofstream(ini) << texto;
    const auto c = app::TConfiguracaoBanco::Ler(ini);
    EXPECT_EQ(c.host, "/var/run/postgresql");
    EXPECT_EQ(c.Parametros("empresa").host, "/var/run/postgresql");
    EXPECT_EQ(c.sslmode, "disable");
  }
}

TEST(TentativasLogin, FiveFailuresInARowMakeTheNextTryWaitThirtySeconds) {
  using namespace std::chrono_literals;
  std::chrono::steady_clock::time_point agora{};
  app::TTentativasLogin t([&] { return agora; });
  struct Passo {
    const char* oque;
    std::function<void()> fazer;
    bool falhaComecaEspera;  // for a step that is a failure
    int espera;              // seconds to wait after the step
  };
  bool comecou = false;
  auto falha = [&] { comecou = t.Falhou(); };
  const std::vector<Passo> passos = {
      {"1st failure", falha, false, 0},
      {"2nd", falha, false, 0},
      {"3rd", falha, false, 0},
      {"4th", falha, false, 0},
      {"5th in a row", falha, true, 30},
      {"10 s later", [&] { agora += 10s; }, false, 20},
      {"29.5 s after it", [&] { agora += 19500ms; }, false, 1},
      {"30 s after it", [&] { agora += 500ms; }, false, 0},
      {"6th in a row", falha, true, 30},
      {"31 s later", [&] { agora += 31s; }, false, 0},
      {"a good login", [&] { t.Entrou(); }, false, 0},
      {"1st failure again", falha, false, 0},
      {"2nd", falha, false, 0},
      {"3rd", falha, false, 0},
      {"4th", falha, false, 0},
      {"5th again", falha, true, 30},
      {"a good login during the wait", [&] { t.Entrou(); }, false, 0},
  };
  for (const auto& p : passos) {
    SCOPED_TRACE(p.oque);
    comecou = false;
    p.fazer();
    EXPECT_EQ(comecou, p.falhaComecaEspera);
    EXPECT_EQ(t.SegundosDeEspera(), p.espera);
  }
}

TEST(ConfiguracaoBanco, TlsByHostUnlessChosenAndTheNoticeOfAnUnverifiedServer) {
  testsupport::ProgramaTemporario programa("tls");
  const auto ini = programa.pasta() / "arquivo.ini";
  const VariaveisAfastadas afastadas{"PGHOST", "PGHOSTADDR", "PGSSLMODE", "PGSSLROOTCERT"};
  struct Caso {
    const char* host;        // [bd] host; nullptr: none
    const char* sslmode;     // [dadosbanco] sslmode; nullptr: none
    const char* pgsslmode;   // PGSSLMODE; nullptr: unset
    const char* esperado;
    const char* aviso;
    const char* hostaddr = nullptr;  // [bd] hostaddr; nullptr: none
  } casos[] = {
      {nullptr, nullptr, nullptr, "disable", ""},  // 127.0.0.1 by default
      {"127.0.0.1", nullptr, nullptr, "disable", ""},
      {"localhost", nullptr, nullptr, "disable", ""},
      {"/var/run/postgresql", nullptr, nullptr, "disable", ""},
      {"db.escritorio.com.br", nullptr, nullptr, "verify-full", ""},
      {"10.0.0.5", nullptr, nullptr, "verify-full", ""},
      {"10.0.0.5", "verify-ca", nullptr, "verify-ca", ""},
      {"10.0.0.5", "disable", nullptr, "disable",
       "Conexão com o banco de dados em 10.0.0.5 sem TLS verificado (sslmode=disable)."},
      {"db.escritorio.com.br", "prefer", nullptr, "prefer",
       "Conexão com o banco de dados em db.escritorio.com.br sem TLS verificado (sslmode=prefer)."},
      {"10.0.0.5", "require", nullptr, "require",
       "Conexão com o banco de dados em 10.0.0.5 sem TLS verificado (sslmode=require)."},
      {"10.0.0.5", "sim", nullptr, "verify-full", ""},  // not one of libpq's: the host's default
      {"10.0.0.5", nullptr, "allow", "allow",
       "Conexão com o banco de dados em 10.0.0.5 sem TLS verificado (sslmode=allow)."},
      {"10.0.0.5", "verify-full", "disable", "verify-full", ""},  // the file before the variable
      {"127.0.0.1", "require", nullptr, "require", ""},          // this machine: nothing to say
      // Lists: libpq tries each entry, and the first that answers gets the
      // password, so one entry on another machine makes the whole list remote.
      {"/var/run/postgresql,db.example.com", nullptr, nullptr, "verify-full", ""},
      {"localhost,10.0.0.5", nullptr, nullptr, "verify-full", ""},
      {"/var/run/postgresql,,127.0.0.1,localhost,::1", nullptr, nullptr, "disable", ""},
      {"localhost,10.0.0.5", "disable", nullptr, "disable",
       "Conexão com o banco de dados em localhost,10.0.0.5 sem TLS verificado (sslmode=disable)."},
      // hostaddr is where libpq connects, whatever host says.
      {"/var/run/postgresql", nullptr, nullptr, "verify-full", "", "10.0.0.5"},
      {"localhost,localhost", nullptr, nullptr, "verify-full", "", "127.0.0.1,192.168.1.20"},
      {"localhost,localhost", nullptr, nullptr, "disable", "", "127.0.0.1,"},
      {"/var/run/postgresql", "prefer", nullptr, "prefer",
       "Conexão com o banco de dados em /var/run/postgresql (10.0.0.5) sem TLS verificado (sslmode=prefer).",
       "10.0.0.5"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.host ? c.host : "(no host)") + " / " + (c.sslmode ? c.sslmode : "(no sslmode)"));
    {
      std::ofstream out(ini);
      out << "[bd]\n";
      if (c.host) out << "host=" << c.host << "\n";
      if (c.hostaddr) out << "hostaddr=" << c.hostaddr << "\n";
      out << "[dadosbanco]\n";
      if (c.sslmode) out << "sslmode=" << c.sslmode << "\n";
    }
    if (c.pgsslmode) setenv("PGSSLMODE", c.pgsslmode, 1);
    else unsetenv("PGSSLMODE");
    const auto config = app::TConfiguracaoBanco::Ler(ini);
    EXPECT_EQ(config.sslmode, c.esperado);
    EXPECT_EQ(config.Parametros("empresa").sslmode, c.esperado);
    EXPECT_EQ(config.Parametros("empresa").hostaddr, c.hostaddr ? c.hostaddr : "");
    EXPECT_EQ(config.AvisoTls(), c.aviso);
  }
  unsetenv("PGSSLMODE");

  // The authorities' file: relative to arquivo.ini's folder, or as written.
  std::ofstream(ini) << "[bd]\nhost=db.escritorio.com.br\n[dadosbanco]\nsslrootcert=certs/raiz.pem\n";
  EXPECT_EQ(app::TConfiguracaoBanco::Ler(ini).Parametros("").sslrootcert, (programa.pasta() / "certs/raiz.pem").string());
  std::ofstream(ini) << "[bd]\nhost=db.escritorio.com.br\n[dadosbanco]\nsslrootcert=/etc/fretix/raiz.pem\n";
  EXPECT_EQ(app::TConfiguracaoBanco::Ler(ini).Parametros("").sslrootcert, "/etc/fretix/raiz.pem");
  std::ofstream(ini) << "[bd]\nhost=db.escritorio.com.br\n";
  setenv("PGSSLROOTCERT", "/srv/raiz.pem", 1);
  EXPECT_EQ(app::TConfiguracaoBanco::Ler(ini).Parametros("").sslrootcert, "/srv/raiz.pem");
}

}  // namespace
