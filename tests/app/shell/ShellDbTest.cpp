// The shell's services against the test cluster: company list, schema update,
// activation, users, audit trail with save and delete, backup.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TCopiaSeguranca.h"
#include "app/shell/TFuncionarios.h"
#include "app/shell/THistoricoRegistro.h"
#include "app/shell/TListaEmpresas.h"
#include "app/shell/TProcesso.h"
#include "app/shell/TProjeto.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/dataset/Query.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"

namespace db = platform::db;
namespace ds = platform::dataset;
using app::TAtualizacaoBanco;

namespace {

// The settings of the environment's server (no arquivo.ini in the test folder).
app::TConfiguracaoBanco Servidor() { return app::TConfiguracaoBanco::Ler("/nonexistent/arquivo.ini"); }

// The process number keeps two runs on the same server from using each other's databases: process
// 4321 turns "fxemp_a" into "fxemp_a_4321". Within one run the same base gives the same name.
std::string Unico(const std::string& base) { return base + "_" + std::to_string(::getpid()); }

// gtest builds a new fixture object for each test, so the program folder, the log in it and the
// recorded alerts start empty every time.
class ShellDb : public testsupport::DbTestSuite {
 protected:
  // The carried schema on the suite's database (once).
  void Esquema() {
    // to_regclass answers null for a missing table instead of raising an error, so the question
    // can be put to an empty database. The one table configuracao stands for the whole schema
    // here.
    if (conn().ExecuteRaw("select to_regclass('configuracao') is null").field(0, 0).AsBool()) {
      TAtualizacaoBanco a;
      const auto r = a.AtualizaBanco(database().params(), programa.alerta);
      ASSERT_TRUE(r.concluido) << r.erro;
    }
  }
  // Its destructor also releases the clock, so a test that calls TRelogio::Fixar needs no reset of
  // its own.
  testsupport::ProgramaTemporario programa{"shelldb"};
};

// The four databases cover four states: a has an issuer, b has an empty emitente table, c has no
// such table and d refuses connections. Both b and c must show the placeholder text, and d must
// not show at all.
TEST_F(ShellDb, CompanyListNamesEachDatabaseByItsIssuer) {
  // PostgreSQL does not let a session drop the database it is connected to, so the four are
  // created and dropped from postgres.
  db::Connection admin(database().params().WithDatabase("postgres"));
  const std::string a = Unico("fxemp_a"), b = Unico("fxemp_b"), c = Unico("fxemp_c"), d = Unico("fxemp_d");
  for (const auto& n : {a, b, c, d}) {
    // Clears what an interrupted run with the same process number may have left. This relies on
    // DropDatabase accepting a name that does not exist.
    db::Catalogue::DropDatabase(admin, n);
    db::Catalogue::CreateDatabase(admin, n);
  }
  {
    // The enclosing block closes both sessions before the listing and the final drops; a plain
    // DROP DATABASE is refused while a session is open on the database.
    db::Connection ca(database().params().WithDatabase(a));
    ca.ExecuteRaw("create table emitente (codemitente serial primary key, razaosocial varchar(150))");
    // The doubled quote is SQL's escape for one apostrophe, so the stored name is D'Ávila. It
    // checks that an apostrophe and an accented letter both reach the list unchanged.
    ca.ExecuteRaw("insert into emitente (razaosocial) values ('Transportes D''Ávila Ltda')");
    db::Connection cb(database().params().WithDatabase(b));
    cb.ExecuteRaw("create table emitente (codemitente serial primary key, razaosocial varchar(150))");
  }
  // The database stays in the server's catalogue but any attempt to open it fails, which is the
  // case the listing has to survive. A database name cannot be a bound parameter, hence the quoted
  // identifier.
  admin.ExecuteRaw("alter database " + admin.QuoteIdentifier(d) + " allow_connections false");

  auto config = Servidor();
  config.nome = b;
  auto lista = app::TListaEmpresas::NovaLista();
  std::string ultimo;
  app::TListaEmpresas::Listar(config, *lista, ultimo);
  // Must be read before the loop below, which moves the current row.
  EXPECT_EQ(lista->FieldByName("banco").AsString(), b) << "the preselected company is the current row";
  std::map<std::string, std::string> nossas;
  for (lista->First(); !lista->Eof(); lista->Next()) {
    const std::string banco = lista->FieldByName("banco").AsString();
    // The server may hold databases from elsewhere, so only these four are compared; the two
    // system names are checked on every row.
    if (banco == a || banco == b || banco == c || banco == d) nossas[banco] = lista->FieldByName("empresa").AsString();
    EXPECT_NE(banco, "postgres");
    EXPECT_NE(banco, "template1");
  }
  EXPECT_EQ(nossas, (std::map<std::string, std::string>{
                        {a, "Transportes D'Ávila Ltda"}, {b, "CADASTRAR EMITENTE"}, {c, "CADASTRAR EMITENTE"}}))
      << "a database that cannot be opened is left out";

  config.nome = "nenhuma_empresa";
  app::TListaEmpresas::Listar(config, *lista, ultimo);
  EXPECT_TRUE(lista->Eof()) << "an unknown preselection leaves the box empty";

  // The settings are otherwise unchanged, so the failure can come only from the connection.
  // ListaEmpresas answers false and tells the alert, where Listar above is called without one.
  config.porta = 1;  // nothing listens there
  testsupport::AlertaGravador alerta;
  EXPECT_FALSE(app::TListaEmpresas::ListaEmpresas(config, *lista, alerta));
  ASSERT_EQ(alerta.Mensagens().size(), 2u);
  EXPECT_EQ(alerta.Mensagens()[1], "Não foi possível Conectar ao Banco de Dados.");

  admin.ExecuteRaw("alter database " + admin.QuoteIdentifier(d) + " allow_connections true");
  for (const auto& n : {a, b, c, d}) db::Catalogue::DropDatabase(admin, n);
}

// Versions are script indexes counted from 0, and -1 means that not even script 0 has run. With 3
// scripts, an empty database goes from -1 to 2, which is why n - 1 is expected throughout.
TEST_F(ShellDb, SchemaUpdateFromEmptyToCurrent) {
  TAtualizacaoBanco atualizacao;
  const int n = static_cast<int>(app::ScriptsEsquema().size());
  ASSERT_EQ(TAtualizacaoBanco::VersaoAtual(conn()), -1) << "no configuracao: before script 0";
  const auto r = atualizacao.AtualizaBanco(database().params(), programa.alerta);
  EXPECT_TRUE(r.concluido) << r.erro;
  EXPECT_EQ(r.versaoInicial, -1);
  EXPECT_EQ(r.versaoFinal, n - 1);
  // Checked apart from concluido, because an update also counts as concluded when some of its
  // statements failed and were skipped.
  EXPECT_EQ(r.comandosComFalha, 0) << programa.LerLog();
  EXPECT_EQ(TAtualizacaoBanco::VersaoAtual(conn()), n - 1);
  const auto eventos = programa.alerta.Eventos();
  ASSERT_GE(eventos.size(), 3u);
  // The window is opened with the number of scripts, while the step text names the last index.
  // With 3 scripts that is "inicio 3" and then "Etapa : 0 De : 2".
  EXPECT_EQ(eventos.front(), "progresso inicio " + std::to_string(n) + ": Atualizando Banco de Dados");
  EXPECT_EQ(eventos[1], "progresso 0: Atualizando Banco de Dados Etapa : 0 De : " + std::to_string(n - 1));
  EXPECT_EQ(eventos.back(), "progresso fim");
  for (const char* t : {"configuracao", "configuracao2", "config", "emitente", "funcionario", "historicoregistro",
                        "operacaoadm", "dadospaf", "ordenacao", "ordenacaocampo", "configuracaoformulario",
                        "configuracaoformulariolistas", "copiadeseguranca", "relatorio", "relatoriocampo",
                        "relatoriofiltro", "relatorioordenacao", "cidade", "regimetributario", "contador", "vcrtemitente"})
    EXPECT_FALSE(conn().Execute("select to_regclass(:t) is null", {{"t", t}}).field(0, 0).AsBool()) << t;
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from configuracao2").field(0, 0).AsInt64(), 1);

  // Without this the events of the first update would still be recorded, and the check for no
  // window would fail.
  programa.alerta.Limpar();
  const auto again = atualizacao.AtualizaBanco(database().params(), programa.alerta);
  EXPECT_EQ(again.scriptsExecutados, 0);
  EXPECT_TRUE(programa.alerta.Eventos().empty()) << "up to date: no window";
}

// A database a newer program has updated (its version beyond the last script
// carried here) is left as it is and said to be so, in Portuguese with both
// versions; nothing runs and no progress window shows.
TEST_F(ShellDb, ADatabaseANewerProgramUpdatedIsLeftAloneAndSaidSo) {
  Esquema();
  // The trailing underscore keeps the number apart from the fixture's member programa, which is
  // used in the same test.
  const int programa_ = TAtualizacaoBanco::VersaoDoPrograma();
  ASSERT_EQ(programa_, static_cast<int>(app::ScriptsEsquema().size()) - 1);
  // The version is stored as text, hence the to_string. Three beyond the last script means, with 4
  // scripts carried, a database at 6 against a program that reaches 3.
  conn().Execute("update configuracao set versaobanco = :v", {{"v", std::to_string(programa_ + 3)}});
  programa.alerta.Limpar();
  const auto r = TAtualizacaoBanco().AtualizaBanco(database().params(), programa.alerta);
  EXPECT_TRUE(r.bancoMaisNovo);
  EXPECT_FALSE(r.concluido);
  EXPECT_EQ(r.scriptsExecutados, 0);
  EXPECT_EQ(r.erro, "O banco de dados desta empresa foi atualizado por uma versão mais nova do programa (versão " +
                        std::to_string(programa_ + 3) + " do banco; este programa vai até a versão " +
                        std::to_string(programa_) +
                        "). Feche o programa nesta estação e atualize-o (git pull e scripts/run) antes de continuar.");
  EXPECT_TRUE(programa.alerta.Eventos().empty()) << "a progress window for nothing";
  EXPECT_EQ(TAtualizacaoBanco::VersaoAtual(conn()), programa_ + 3) << "the newer version was written over";
  EXPECT_NE(programa.LerLog().find("versão mais nova do programa"), std::string::npos);
  // The same program's own version, and an older one, are opened as always.
  for (const int versao : {programa_, programa_ - 1}) {
    // At programa_ - 1 only the last script is due, and it runs over a schema that already
    // contains its changes. Statements may fail there and be skipped without clearing concluido,
    // so the number of failures is not checked.
    conn().Execute("update configuracao set versaobanco = :v", {{"v", std::to_string(versao)}});
    const auto ok = TAtualizacaoBanco().AtualizaBanco(database().params(), programa.alerta);
    EXPECT_FALSE(ok.bancoMaisNovo) << versao;
    EXPECT_TRUE(ok.concluido) << versao << ": " << ok.erro;
    EXPECT_EQ(TAtualizacaoBanco::VersaoAtual(conn()), programa_);
  }
}

TEST_F(ShellDb, FailingStatementIsLoggedAndSkipped) {
  // These replace the carried scripts. The first creates the version table, the second repeats a
  // create table between two good statements, and the third is empty, so the versions run 0, 1, 2.
  const std::vector<std::string_view> scripts{
      "create table configuracao (versaobanco varchar(20)); insert into configuracao values (null)",
      "create table t1 (x int);\ncreate table t1 (x int);\ncreate table t2 (y int)",
      "",
  };
  TAtualizacaoBanco atualizacao(scripts);
  const auto r = atualizacao.AtualizaBanco(database().params(), programa.alerta);
  EXPECT_TRUE(r.concluido) << r.erro;
  EXPECT_EQ(r.versaoFinal, 2) << "an empty script only advances the version";
  EXPECT_EQ(r.comandosComFalha, 1);
  EXPECT_FALSE(conn().ExecuteRaw("select to_regclass('t2') is null").field(0, 0).AsBool()) << "the next statement ran";
  const std::string log = programa.LerLog();
  // The script number is an index from 0, while commands and lines count from 1: the repeated
  // create table is the second command, on the second line, of the script at index 1. 42P07 is
  // PostgreSQL's code for a table that already exists.
  EXPECT_NE(log.find("Script 1, comando 2 (linha 2), SQLSTATE 42P07"), std::string::npos) << log;
  EXPECT_NE(log.find("create table t1 (x int)"), std::string::npos);
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "nothing is shown";

  // A version that is not a number gives no script to start from, so the update must stop before
  // running anything instead of starting again at script 0.
  conn().ExecuteRaw("update configuracao set versaobanco = 'abc'");
  const auto parado = TAtualizacaoBanco(scripts).AtualizaBanco(database().params(), programa.alerta);
  EXPECT_FALSE(parado.concluido);
  EXPECT_EQ(parado.scriptsExecutados, 0);
  EXPECT_NE(programa.LerLog().find("versaobanco holds \"abc\""), std::string::npos) << "letters are logged";
}

// The test's own session plays the first program by holding the advisory lock that AtualizaBanco
// waits for. PostgreSQL keeps advisory locks per database, so the lock has to be taken on the
// suite's database, as conn() does.
TEST_F(ShellDb, SecondProgramWaitsForTheLock) {
  const std::vector<std::string_view> scripts{"create table configuracao (versaobanco varchar(20))",
                                              "create table t3 (x int)"};
  (void)conn().Execute("select pg_advisory_lock(:k)", {{"k", TAtualizacaoBanco::kChaveBloqueio}});
  // Written by the thread and read only after join, so it needs no lock of its own. It is declared
  // before the thread because the lambda refers to it.
  TAtualizacaoBanco::Resultado resultado;
  // The update gets connection parameters, not conn(), so it works in a session of its own. An
  // advisory lock can be taken again by the session that holds it, and sharing the session would
  // therefore show no waiting.
  std::thread outro([&] { resultado = TAtualizacaoBanco(scripts).AtualizaBanco(database().params(), programa.alerta); });
  bool esperando = false;
  // Waits for the other program to reach the lock, however long a busy machine takes.
  for (int i = 0; i < 1200 && !esperando; ++i) {
    // 1200 rounds of 50 ms give up after about 60 seconds; usually the loop ends as soon as the
    // waiter is seen.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The filter on datname leaves out waiters in other databases of the same server. The holder
    // of the lock is not waiting, so the count is 1 exactly when the second update has arrived.
    esperando = conn()
                    .Execute("select count(*) from pg_stat_activity where datname = :db and wait_event = 'advisory'",
                             {{"db", database().name()}})
                    .field(0, 0)
                    .AsInt64() == 1;
  }
  // An expectation, not an assertion: returning here would destroy a thread that has not been
  // joined, which ends the whole process, and would leave the lock held.
  EXPECT_TRUE(esperando) << "the second update waits on the advisory lock";
  EXPECT_TRUE(conn().ExecuteRaw("select to_regclass('configuracao') is null").field(0, 0).AsBool()) << "and ran nothing";
  (void)conn().Execute("select pg_advisory_unlock(:k)", {{"k", TAtualizacaoBanco::kChaveBloqueio}});
  // Comes after the unlock above; the other way round the join would wait forever for a thread
  // that is itself waiting for the lock.
  outro.join();
  EXPECT_TRUE(resultado.concluido) << resultado.erro;
  EXPECT_EQ(resultado.versaoFinal, 1);
}

TEST_F(ShellDb, ActivationUpdatesSchemaSwitchesReformRulesOnceAndAsksForAnIssuer) {
  auto& principal = app::TConexaoPrincipal::Instancia();
  // Starts on another database, so that the check of principal.GetConn().database() below proves
  // that the activation changed it.
  principal.Conectar(database().params().WithDatabase("postgres"));
  int chamadas = 0;
  app::TAtivacaoEmpresa::ChamaEmitente = [&] { ++chamadas; };
  struct Caso {
    vx::TDateTime hoje;
    bool ativou, ativa;            // before
    bool ativouDepois, ativaDepois;
  };
  // ativou records that the automatic switch has taken place, and ativa is the setting itself. One
  // second before 2026 nothing changes, and the first instant of 2026 sets both. Where ativou is
  // already true, ativa keeps the value false; where ativa was already on, only ativou is added.
  const Caso casos[] = {
      {vx::TDateTime::Encode(2025, 12, 31, 23, 59, 59), false, false, false, false},
      {vx::TDateTime::Encode(2026, 1, 1), false, false, true, true},
      {vx::TDateTime::Encode(2026, 6, 1), true, false, true, false},  // switched off by the user: not overruled
      {vx::TDateTime::Encode(2026, 6, 1), false, true, false, true},
  };
  // The schema is created under a date before the switch, so this first activation cannot set the
  // two columns. The loop then writes its own starting values before each case.
  app::TRelogio::Fixar(vx::TDateTime::Encode(2025, 1, 1));
  ASSERT_TRUE(app::TAtivacaoEmpresa::AtivarDB(database().name())) << programa.LerLog();  // creates the schema
  for (const auto& c : casos) {
    app::TRelogio::Fixar(c.hoje);
    conn().Execute("update configuracao2 set ativourtautomatico = :a, ativaregrasreforma = :b",
                   {{"a", c.ativou}, {"b", c.ativa}});
    ASSERT_TRUE(app::TAtivacaoEmpresa::AtivarDB(database().name())) << programa.LerLog();
    const auto r = conn().ExecuteRaw("select ativourtautomatico, ativaregrasreforma from configuracao2");
    EXPECT_EQ(r.field(0, 0).AsBool(), c.ativouDepois) << c.hoje.ToIso();
    EXPECT_EQ(r.field(0, 1).AsBool(), c.ativaDepois) << c.hoje.ToIso();
  }
  // One activation creates the schema and four come from the table of cases, all without an
  // issuer: 1 + 4 = 5.
  EXPECT_EQ(chamadas, 5) << "no issuer: the issuing-company form each time";
  EXPECT_EQ(principal.GetConn().database(), database().name());

  // The city goes in before the issuer, whose row refers to it by code.
  conn().ExecuteRaw("insert into cidade (nomecidade, uf) values ('Campinas', 'SP')");
  conn().ExecuteRaw("insert into emitente (codcidade, codregime, razaosocial) values (1, 1, 'Transportes Silva Ltda')");
  ASSERT_TRUE(app::TAtivacaoEmpresa::AtivarDB(database().name()));
  // Still 5: once an issuer exists, the activation no longer calls the form.
  EXPECT_EQ(chamadas, 5);
  EXPECT_EQ(principal.TabEmitente().FieldByName("razaosocial").AsString(), "Transportes Silva Ltda");
  // The insert gave neither crt nor the country name, so TabEmitente has to supply them from
  // beyond the issuer's own columns.
  EXPECT_EQ(principal.TabEmitente().FieldByName("crt").AsInteger(), 1);
  EXPECT_EQ(principal.TabEmitente().FieldByName("nomepais").AsString(), "BRASIL");

  // A database that does not exist makes AtivarDB answer false; the exception does not reach the
  // caller, and the details go to the log and the alert.
  EXPECT_FALSE(app::TAtivacaoEmpresa::AtivarDB(Unico("fx_sem_banco")));
  EXPECT_NE(programa.LerLog().find("Função      : AtivarDB"), std::string::npos);
  EXPECT_FALSE(programa.alerta.Mensagens().empty()) << "the failure is shown";
  // The hook is static and holds a reference to the local chamadas, so it must be cleared before
  // this function returns.
  app::TAtivacaoEmpresa::ChamaEmitente = nullptr;
  principal.Desconectar();
}

// Code elsewhere may keep the reference that app::GetConn() returns. The test holds one from
// before the first change and checks that it follows each change of company, survives a failed one
// and works again afterwards.
TEST_F(ShellDb, AReferenceToTheMainConnectionHoldsAcrossAChangeOfCompany) {
  db::Connection admin(database().params().WithDatabase("postgres"));
  const std::string a = Unico("fxtroca_a"), b = Unico("fxtroca_b");
  for (const auto& [banco, marca] : {std::pair{a, "A"}, std::pair{b, "B"}}) {
    db::Catalogue::DropDatabase(admin, banco);
    db::Catalogue::CreateDatabase(admin, banco);
    db::Connection c(database().params().WithDatabase(banco));
    c.ExecuteRaw("create table marca (nome text)");
    c.Execute("insert into marca values (:m)", {{"m", std::string(marca)}});
  }
  auto& principal = app::TConexaoPrincipal::Instancia();
  principal.Conectar(database().params().WithDatabase("postgres"));
  db::Connection& guardada = app::GetConn();
  // The server forgets a prepared statement when its session ends. This query therefore has to be
  // prepared anew after each change, without its owner doing anything.
  ds::Query preparada(guardada);  // a prepared statement of the first session
  preparada.SetAutoPrepare(true);
  preparada.SetSQL("select nome from marca");
  // Turns an exception into text, so that one failing route appears as its own entry in the
  // comparison and the other two are still read.
  const auto marca = [](const std::function<std::string()>& f) {
    try {
      return f();
    } catch (const std::exception& e) {
      return std::string("error: ") + e.what();
    }
  };
  // Reads the marker by three routes: the kept reference, the query prepared earlier and the
  // framework's TConexaoDAO. All three must reach the same company.
  const auto lidas = [&] {
    return std::vector<std::string>{
        marca([&] { return guardada.ExecuteRaw("select nome from marca").field(0, 0).AsText(); }),
        marca([&] {
          preparada.Open();
          return preparada.FieldByName("nome").AsString();
        }),
        marca([] { return vx::TConexaoDAO::GetConn().ExecuteRaw("select nome from marca").field(0, 0).AsText(); })};
  };
  // Each step differs from the one before, so an answer left over from the previous company would
  // show. The return to A also covers a database that was connected, left and opened again.
  for (const auto& [banco, esperada] : {std::pair{a, "A"}, std::pair{b, "B"}, std::pair{a, "A"}}) {
    principal.AtivarBanco(banco);
    EXPECT_EQ(&app::GetConn(), &guardada) << "one connection object, reopened in place";
    EXPECT_EQ(guardada.database(), banco);
    EXPECT_EQ(lidas(), std::vector<std::string>(3, esperada)) << banco;
  }

  // A change that fails leaves the program unconnected; the kept reference
  // still names a live object that refuses statements.
  EXPECT_THROW(principal.AtivarBanco(Unico("fx_sem_banco")), db::DbError);
  EXPECT_FALSE(principal.Conectado());
  // Asking for the connection while there is none is a logic_error, whereas using the kept
  // reference, just below, gives a DbError. Callers can tell the two cases apart.
  EXPECT_THROW((void)app::GetConn(), std::logic_error);
  // Written out instead of EXPECT_THROW because the kind of the error is checked as well as its
  // type.
  try {
    (void)guardada.ExecuteRaw("select 1");
    ADD_FAILURE() << "a closed connection ran a statement";
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.kind(), db::DbError::Kind::ConnectionLost);
  }
  principal.AtivarBanco(b);
  EXPECT_EQ(lidas(), std::vector<std::string>(3, "B"));
  // The main connection still has b open, and that session has to end before b can be dropped
  // below. The query is closed afterwards, so Close must work without a live connection.
  principal.Desconectar();
  preparada.Close();
  for (const auto& n : {a, b}) db::Catalogue::DropDatabase(admin, n);
}

TEST_F(ShellDb, PasswordsAreHashedAndClearOnesConvertedAtLogin) {
  Esquema();
  const int ana = app::TFuncionarios::CriarFuncionario(conn(), "Ana", "ana", "segredo", true);
  const std::string guardada = conn().Execute("select senha from funcionario where codfuncionario = :c", {{"c", ana}})
                                   .field(0, 0).AsText();
  EXPECT_TRUE(platform::crypto::PasswordHash::IsHash(guardada));
  EXPECT_EQ(guardada.find("segredo"), std::string::npos);
  // Inserted directly, bypassing CriarFuncionario, to have a row whose password is still in clear
  // text.
  conn().ExecuteRaw("insert into funcionario (nome, usuario, senha) values ('Bruno', 'bruno', 'antiga')");
  struct Caso {
    std::string usuario, senha;
    bool aceita;
  };
  // The order matters for bruno. The wrong password is tried while the stored one is still clear,
  // the first good login replaces it with a hash, and the second must then match that hash. The
  // rows for ana show that both user name and password are case-sensitive, and that quotes in the
  // password are only data.
  const Caso casos[] = {
      {"ana", "segredo", true}, {"ana", "Segredo", false}, {"Ana", "segredo", false},
      {"bruno", "antig", false}, {"bruno", "antiga", true}, {"bruno", "antiga", true},  // now against its hash
      {"ninguem", "", false},    {"ana", "' or '1'='1", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(app::TFuncionarios::ConferirPorUsuario(conn(), c.usuario, c.senha).has_value(), c.aceita)
        << c.usuario << "/" << c.senha;
  EXPECT_TRUE(platform::crypto::PasswordHash::IsHash(
      conn().ExecuteRaw("select senha from funcionario where usuario = 'bruno'").field(0, 0).AsText()))
      << "the clear password was replaced at the good login";
  const auto adm = app::TFuncionarios::ConferirPorCodigo(conn(), ana, "segredo");
  ASSERT_TRUE(adm.has_value());
  EXPECT_TRUE(adm->administrador);
  EXPECT_FALSE(app::TFuncionarios::ConferirPorCodigo(conn(), ana, "errada").has_value());
}

// The audit text as the trail writes it, with the moment replaced.
std::string Historico(db::Connection& c, const char* tipo) {
  // "order by 1" sorts by the text itself and not by time, so it gives the expected row only while
  // a type has a single row, as at each call in this test. No row gives an empty string, which
  // fails the comparison.
  const auto r = c.Execute("select informacoes from historicoregistro where tipoalteracao = :t order by 1 desc limit 1",
                           {{"t", tipo}});
  return r.rowCount() == 0 ? std::string() : r.field(0, 0).AsText();
}

TEST_F(ShellDb, SaveAndDeleteWriteTheAuditTrailWithTheChange) {
  Esquema();
  auto& principal = app::TConexaoPrincipal::Instancia();
  // The audit header takes the employee's name from here. The object belongs to the shared main
  // connection, so it is emptied again at the end of the test.
  principal.FuncionarioLogado() = {0, "Ana", "ana", true};
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 3, 5, 9, 7, 1));
  ds::Query q(conn());
  q.SetSQL("select codcidade, nomecidade, uf, exterior from cidade where codcidade = :codcidade");
  q.SetUpdateTable("cidade", {"codcidade"});
  // Edits stay in the dataset until Gravar applies them, which lets the change and its audit row
  // be written together.
  q.SetCachedUpdates(true);
  // Fills in the column defaults at Append. The new key can thus be read before anything is saved,
  // and exterior already holds False although the test never sets it.
  q.SetDrawDefaults(true);
  // The audit text names fields by these labels, not by column: codcidade appears as "Campo..:
  // Código".
  q.DeclareField("codcidade", ds::FieldDeclaration().Label("Código"));
  q.DeclareField("nomecidade", ds::FieldDeclaration().Label("Cidade"));
  q.DeclareField("uf", ds::FieldDeclaration().Label("UF"));
  q.DeclareField("exterior", ds::FieldDeclaration().Label("Exterior"));
  // No city has code 0, so the query opens empty and Append starts the only record.
  q.Params().Set("codcidade", 0);
  q.Open();
  q.Append();
  const auto cod = q.FieldByName("codcidade").AsInteger();
  q.FieldByName("nomecidade").SetValue("Natal");
  q.FieldByName("uf").SetValue("RN");
  bool fechou = false;
  ASSERT_TRUE(app::TProjeto::Gravar(nullptr, "Cidade", "cidade", q, "codcidade", [&] { fechou = true; }, true));
  EXPECT_TRUE(fechou);
  EXPECT_EQ(programa.alerta.Mensagens().back(), "Operação realizada com sucesso!");
  // Shared by the insert, change and delete texts below, because the clock is fixed and the
  // employee, table and key stay the same. The lines end in \r\n, which is part of what is
  // compared.
  const std::string cabecalho = "Nome Funcionario.......: Ana\r\nData / Hora Alteração..: 05/03/2026 09:07:01\r\n"
                                "Modulo.................: Cidade\r\nTabela Banco...........: cidade\r\n"
                                "Codigo.................: " + std::to_string(cod) + "\r\nsequência..............: 0\r\n\r\n";
  const std::string sep = "-----------------------------\r\n";
  EXPECT_EQ(Historico(conn(), "Inserção"),
            cabecalho + "********** Registro Inserido **********\r\n" + "Campo..: Código\r\n.......: " + std::to_string(cod) +
                "\r\n" + sep + "Campo..: Cidade\r\n.......: Natal\r\n" + sep + "Campo..: UF\r\n.......: RN\r\n" + sep +
                "Campo..: Exterior\r\n.......: False\r\n" + sep);

  q.Edit();
  q.FieldByName("nomecidade").SetValue("Natal (RN)");
  ASSERT_TRUE(app::TProjeto::Gravar(nullptr, "Cidade", "cidade", q, "codcidade", nullptr, false));
  EXPECT_EQ(Historico(conn(), "Alteração"),
            cabecalho + "---------- Informações Alteradas ----------\r\n\r\n" +
                "Campo......: Cidade\r\n-Anterior..: Natal\r\n-Novo......: Natal (RN)\r\n" + sep)
      << "only the changed field";

  // Counts audit rows of every type, so an unexpected row of any kind changes the number.
  const auto linhas = [&] { return conn().ExecuteRaw("select count(*) from historicoregistro").field(0, 0).AsInt64(); };
  const auto antes = linhas();
  q.Edit();
  ASSERT_TRUE(app::TProjeto::Gravar(nullptr, "Cidade", "cidade", q, "codcidade", nullptr, false));
  EXPECT_EQ(linhas(), antes) << "an update that changed nothing writes no row";

  // A change the database refuses leaves no audit row behind, and the typed value stays.
  q.Edit();
  q.FieldByName("nomecidade").SetValue(std::string(60, 'x'));  // longer than varchar(41)
  EXPECT_FALSE(app::TProjeto::Gravar(nullptr, "Cidade", "cidade", q, "codcidade", nullptr, false));
  EXPECT_EQ(linhas(), antes);
  EXPECT_NE(programa.LerLog().find("Função      : Gravar"), std::string::npos);
  EXPECT_EQ(q.state(), ds::DataSet::State::Edit) << "still editing, to be corrected and saved again";
  EXPECT_EQ(q.FieldByName("nomecidade").AsString(), std::string(60, 'x'));
  // The comparison is with the value last stored, not with the refused one. The name was already
  // "Natal (RN)", so the save succeeds and writes no audit row.
  q.FieldByName("nomecidade").SetValue("Natal (RN)");
  ASSERT_TRUE(app::TProjeto::Gravar(nullptr, "Cidade", "cidade", q, "codcidade", nullptr, false));
  EXPECT_EQ(linhas(), antes) << "corrected back to the stored value: nothing changed";

  ASSERT_TRUE(app::TProjeto::Excluir("Cidade", "cidade", q, "codcidade"));
  EXPECT_EQ(Historico(conn(), "Exclusão"),
            cabecalho + "********** REGISTRO EXCLUÍDO **********\r\n" + "Campo..: Código\r\n.......: " +
                std::to_string(cod) + "\r\n" + sep + "Campo..: Cidade\r\n.......: Natal (RN)\r\n" + sep +
                "Campo..: UF\r\n.......: RN\r\n" + sep + "Campo..: Exterior\r\n.......: False\r\n" + sep);
  EXPECT_EQ(conn().Execute("select count(*) from cidade where codcidade = :c", {{"c", cod}}).field(0, 0).AsInt64(), 0);

  // Cancel shows its message and gives no key back: the next insert takes a new one.
  q.Append();
  const auto abandonada = q.FieldByName("codcidade").AsInteger();
  app::TProjeto::Cancelar("Cidade", "cidade", q, "codcidade");
  q.Cancel();
  EXPECT_EQ(programa.alerta.Mensagens().back(), "Operação Cancelada Com Sucesso!");
  q.Append();
  // Strictly greater, because a PostgreSQL sequence does not take back a number once drawn, even
  // if the record is abandoned.
  EXPECT_GT(q.FieldByName("codcidade").AsInteger(), abandonada);
  q.Cancel();
  principal.FuncionarioLogado() = {};
}

TEST_F(ShellDb, BackupThatPgRestoreCanList) {
  Esquema();
  if (!app::TCopiaSeguranca::LocalizarPgDump()) GTEST_SKIP() << "no pg_dump installed";
  conn().ExecuteRaw("insert into funcionario (nome, usuario) values ('Ana', 'ana')");
  programa.alerta.Responder(true);              // save a copy elsewhere
  // The answers are used in order: the empty name counts as attempt 1 of 3 and brings up the
  // message checked below, and the next answer names the file for the copy.
  programa.alerta.EscolherArquivo("");          // cancelled once
  const auto copia = programa.pasta() / "copia.dump";
  programa.alerta.EscolherArquivo(copia.string());
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 2, 3, 4, 5, 6));
  // The dump goes to the data folder, wherever the program lies.
  const auto dados = programa.pasta() / "dados";
  // The fixture points the data and program folders at the same place. Separating them shows which
  // of the two the dump uses.
  app::TShell::DefinirPastaDados(dados);
  const auto r = app::TCopiaSeguranca::Executar(conn(), database().params(), "Transportes Silva Ltda", 1, programa.alerta);
  ASSERT_TRUE(r.concluido) << r.mensagem << "\n" << programa.LerLog();
  // The name is built from the company with spaces turned into underscores, then the fixed clock
  // as day-month-year and hour-minute-second.
  EXPECT_EQ(r.arquivo, dados / "BACKUP" / "Transportes_Silva_Ltda_03-02-2026_04-05-06.sql");
  EXPECT_FALSE(std::filesystem::exists(programa.pasta() / "BACKUP"));
  EXPECT_GT(std::filesystem::file_size(r.arquivo), app::TCopiaSeguranca::kTamanhoMinimo);
  // Taken from the folder where pg_dump was found, so that both tools come from the same
  // installation; pg_restore may refuse an archive written by a newer pg_dump.
  const auto pgRestore = app::TCopiaSeguranca::LocalizarPgDump()->caminho.parent_path() / "pg_restore";
  // With -l pg_restore only lists the archive's contents. That proves the file is a readable
  // archive, despite its .sql ending, without restoring it anywhere.
  const auto lista = app::TProcesso::Executar(pgRestore.string(), {"-l", r.arquivo.string()});
  EXPECT_EQ(lista.codigoSaida, 0) << lista.saida;
  EXPECT_NE(lista.saida.find("TABLE public funcionario"), std::string::npos) << lista.saida;
  EXPECT_TRUE(std::filesystem::exists(copia));
  const auto msgs = programa.alerta.Mensagens();
  EXPECT_NE(std::find(msgs.begin(), msgs.end(), "Selecione local válido para salvar a cópia. Tentativa 1 De 3"), msgs.end());
  EXPECT_EQ(msgs.back(), "Processo finalizado. Verifique se sua cópia foi realizada corretamente.");
  EXPECT_EQ(conn().ExecuteRaw("select horabackup from configuracao").field(0, 0).AsText(), "04-05-06");
  EXPECT_EQ(conn().ExecuteRaw("select modulo from copiadeseguranca").field(0, 0).AsText(), "RETAGUARDA");

  // A wrong password: pg_dump fails, the failure message is shown, nothing recorded.
  programa.alerta.Limpar();
  auto errada = database().params();
  errada.password = "senha-errada";
  // A server set to trust local connections ignores the password, but a role that does not exist
  // is refused in any case, so pg_dump fails either way.
  errada.user = "fx_nao_existe";
  // One second later gives the failed dump a different file name, so its absence can be checked
  // while the first backup stays in place.
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 2, 3, 4, 5, 7));
  // conn() is still the working connection and only the parameters are wrong, so a record could
  // have been written; the final count shows that none was.
  const auto falha = app::TCopiaSeguranca::Executar(conn(), errada, "Transportes Silva Ltda", 1, programa.alerta);
  EXPECT_FALSE(falha.concluido);
  EXPECT_EQ(falha.mensagem, "Ocorreu um erro ao efetuar a Cópia de Segurança, Entre em contato com o Suporte!");
  EXPECT_FALSE(std::filesystem::exists(dados / "BACKUP" / "Transportes_Silva_Ltda_03-02-2026_04-05-07.sql"))
      << "a failed dump is deleted, not left to pass for a backup";
  // The one entry left is the first backup, so no partial file remains under another name either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dados / "BACKUP"), {}), 1);
  std::ifstream log(dados / "fretixcte.log", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}).find("senha-errada"), std::string::npos)
      << "the password never reaches the log";
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from copiadeseguranca").field(0, 0).AsInt64(), 1);
}

}  // namespace
