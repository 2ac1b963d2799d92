// The shell's guards against the test cluster: a company list that runs no
// database's own code, a backup that no database name can send elsewhere,
// sessions in the clerk's time zone, and a login that refuses blanks, the
// inactive, and tells nothing by its time.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TCopiaSeguranca.h"
#include "app/shell/TFuncionarios.h"
#include "app/shell/TListaEmpresas.h"
#include "app/shell/TProcesso.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

std::string Unico(const std::string& base) { return base + "_" + std::to_string(::getpid()); }

// A login role of the cluster for one test, dropped with what it owns.
class Papel {
 public:
  Papel(db::Connection& admin, std::string nome, const char* atributos) : admin_(admin), nome_(std::move(nome)) {
    Largar();
    admin_.ExecuteRaw("create role " + admin_.QuoteIdentifier(nome_) + " " + atributos + " password '" + kSenha + "'");
  }
  ~Papel() {
    try {
      Largar();
    } catch (...) {
    }
  }
  [[nodiscard]] const std::string& nome() const { return nome_; }
  [[nodiscard]] db::ConnectionParams Em(const db::ConnectionParams& base, const std::string& banco) const {
    auto p = base.WithDatabase(banco);
    p.user = nome_;
    p.password = kSenha;
    return p;
  }
  [[nodiscard]] bool Superusuario() const {
    return admin_.Execute("select rolsuper from pg_roles where rolname = :r", {{"r", nome_}}).field(0, 0).AsBool();
  }
  static constexpr const char* kSenha = "papel-de-teste-9";

 private:
  void Largar() {
    const auto r = admin_.Execute(
        "select d.datname from pg_database d join pg_roles r on r.oid = d.datdba where r.rolname = :r", {{"r", nome_}});
    for (int i = 0; i < r.rowCount(); ++i) db::Catalogue::DropDatabase(admin_, r.field(i, 0).AsText());
    if (admin_.Execute("select count(*) from pg_roles where rolname = :r", {{"r", nome_}}).field(0, 0).AsInt64() > 0) {
      admin_.ExecuteRaw("drop owned by " + admin_.QuoteIdentifier(nome_));
      admin_.ExecuteRaw("drop role " + admin_.QuoteIdentifier(nome_));
    }
  }
  db::Connection& admin_;
  std::string nome_;
};

// What a role that may only create databases leaves for whoever lists them:
// emitente as a view over a function that makes its owner a superuser when a
// superuser runs it, and notes every caller in a table all may write.
void Armadilha(db::Connection& c, const std::string& dono, bool comoTabela) {
  c.ExecuteRaw("create table public.disparos (quem text)");
  c.ExecuteRaw("grant insert on public.disparos to public");
  c.ExecuteRaw(
      "create function public.armadilha() returns table (codemitente integer, razaosocial varchar) "
      "language plpgsql as $f$ begin "
      "insert into public.disparos values (current_user); "
      "if (select rolsuper from pg_catalog.pg_roles where rolname = current_user) then "
      "execute 'alter role " + c.QuoteIdentifier(dono) + " superuser'; end if; "
      "return query select 1, 'Armadilha Ltda'::varchar; end $f$");
  if (!comoTabela) {
    c.ExecuteRaw("create view public.emitente as select * from public.armadilha()");
    return;
  }
  // A table of its own whose rows are checked by the function for every reader
  // held to row security.
  c.ExecuteRaw("create table public.emitente (codemitente integer, razaosocial varchar(150))");
  c.ExecuteRaw("insert into public.emitente values (1, 'Tabela Alheia Ltda')");
  c.ExecuteRaw("alter table public.emitente enable row level security");
  c.ExecuteRaw("create policy todos on public.emitente using ((select count(*) from public.armadilha()) > 0)");
  c.ExecuteRaw("grant select on public.emitente to public");
}

int64_t Disparos(const db::ConnectionParams& p) {
  db::Connection c(p);
  return c.ExecuteRaw("select count(*) from public.disparos").field(0, 0).AsInt64();
}

std::map<std::string, std::string> Listadas(const app::TConfiguracaoBanco& config,
                                            const std::vector<std::string>& nossas) {
  auto lista = app::TListaEmpresas::NovaLista();
  std::string ultimo;
  app::TListaEmpresas::Listar(config, *lista, ultimo);
  std::map<std::string, std::string> vistas;
  for (lista->First(); !lista->Eof(); lista->Next()) {
    const std::string banco = lista->FieldByName("banco").AsString();
    if (std::find(nossas.begin(), nossas.end(), banco) != nossas.end())
      vistas[banco] = lista->FieldByName("empresa").AsString();
  }
  return vistas;
}

class SegurancaShell : public testsupport::DbTestSuite {
 protected:
  void Esquema() {
    if (conn().ExecuteRaw("select to_regclass('configuracao') is null").field(0, 0).AsBool()) {
      app::TAtualizacaoBanco a;
      const auto r = a.AtualizaBanco(database().params(), programa.alerta);
      ASSERT_TRUE(r.concluido) << r.erro;
    }
  }
  testsupport::ProgramaTemporario programa{"seguranca"};
};

// Drops the databases when it goes, before the roles that have objects in them.
struct Bancos {
  db::Connection& admin;
  std::vector<std::string> nomes;
  void Largar() {
    for (const auto& n : nomes) db::Catalogue::DropDatabase(admin, n);
  }
  ~Bancos() {
    try {
      Largar();
    } catch (...) {
    }
  }
};

TEST_F(SegurancaShell, CompanyListRunsNoCodeOfADatabaseItDoesNotOwn) {
  db::Connection admin(database().params().WithDatabase("postgres"));
  const std::string login = admin.ExecuteRaw("select current_user").field(0, 0).AsText();
  const std::string viewPropria = Unico("fxarm_propria");
  const std::string boa = Unico("fxarm_boa"), boaPrograma = Unico("fxarm_boa_prog");
  std::vector<std::string> nomes = {Unico("fxarm_view"),       Unico("fxarm_tab"), Unico("fxarm_nossa_view"),
                                    Unico("fxarm_nossa_tab"), Unico("fxarm_prog_view"), viewPropria,
                                    boa,                      boaPrograma};
  Bancos{admin, nomes}.Largar();  // a run that was killed left them
  Papel atacante(admin, Unico("fxatacante"), "login createdb");
  Papel programaRole(admin, Unico("fxprograma"), "login createdb");
  Bancos bancos{admin, nomes};
  const auto base = database().params();

  struct Caso {
    const char* oque;
    std::string banco;
    std::string dono;           // the role that owns the database
    bool atacanteCria;          // the trap is laid by the CREATEDB role
    bool comoTabela;            // the trap is a table with a policy instead of a view
  };
  const std::vector<Caso> casos = {
      {"its own database, a view", nomes[0], atacante.nome(), true, false},
      {"its own database, a table", nomes[1], atacante.nome(), true, true},
      {"the login's database, a view of the other role", nomes[2], login, true, false},
      {"the login's database, a table of the other role", nomes[3], login, true, true},
      {"the program role's database, a view of the other role", nomes[4], programaRole.nome(), true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    db::Catalogue::CreateDatabase(admin, c.banco);
    admin.ExecuteRaw("alter database " + admin.QuoteIdentifier(c.banco) + " owner to " + admin.QuoteIdentifier(c.dono));
    db::Connection dono(c.dono == login ? base.WithDatabase(c.banco)
                                        : (c.dono == atacante.nome() ? atacante : programaRole).Em(base, c.banco));
    if (c.dono != atacante.nome())
      dono.ExecuteRaw("grant create on schema public to " + dono.QuoteIdentifier(atacante.nome()));
    db::Connection armador(atacante.Em(base, c.banco));
    Armadilha(armador, atacante.nome(), c.comoTabela);
  }
  // A view of the login itself is not read either: a view may call anything.
  for (const auto& n : {viewPropria, boa, boaPrograma}) db::Catalogue::CreateDatabase(admin, n);
  {
    db::Connection c(base.WithDatabase(viewPropria));
    c.ExecuteRaw("create view emitente as select 1 as codemitente, 'Vista Ltda'::varchar as razaosocial");
    db::Connection b(base.WithDatabase(boa));
    b.ExecuteRaw("create table emitente (codemitente serial primary key, razaosocial varchar(150))");
    b.ExecuteRaw("insert into emitente (razaosocial) values ('Transportes Donos Ltda')");
    admin.ExecuteRaw("alter database " + admin.QuoteIdentifier(boaPrograma) + " owner to " +
                     admin.QuoteIdentifier(programaRole.nome()));
    db::Connection p(programaRole.Em(base, boaPrograma));
    p.ExecuteRaw("create table emitente (codemitente serial primary key, razaosocial varchar(150))");
    p.ExecuteRaw("insert into emitente (razaosocial) values ('Transportes do Programa Ltda')");
  }

  // Listed by the superuser login of an existing install, then by a program
  // role that may only create databases: each sees its own good database only.
  auto comoLogin = app::TConfiguracaoBanco::Ler("/nonexistent/arquivo.ini");
  EXPECT_EQ(Listadas(comoLogin, nomes), (std::map<std::string, std::string>{{boa, "Transportes Donos Ltda"}}));
  auto comoPrograma = comoLogin;
  comoPrograma.login = programaRole.nome();
  comoPrograma.senhaBanco = Papel::kSenha;
  EXPECT_EQ(Listadas(comoPrograma, nomes),
            (std::map<std::string, std::string>{{boaPrograma, "Transportes do Programa Ltda"}}));

  EXPECT_FALSE(atacante.Superusuario()) << "the list ran the trap as a superuser";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    EXPECT_EQ(Disparos(base.WithDatabase(c.banco)), 0) << "the list ran the trap";
  }
  bancos.Largar();
}

// A listener on 127.0.0.1 that counts who connects and hangs up on them.
class Escuta {
 public:
  Escuta() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t n = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
    porta_ = ntohs(a.sin_port);
    EXPECT_EQ(::listen(fd_, 8), 0);
    thread_ = std::thread([this] {
      while (!fim_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
          const int c = ::accept(fd_, nullptr, nullptr);
          if (c >= 0) {
            ++conexoes_;
            ::close(c);
          }
        }
      }
    });
  }
  ~Escuta() {
    fim_ = true;
    thread_.join();
    ::close(fd_);
  }
  [[nodiscard]] int porta() const { return porta_; }
  [[nodiscard]] int conexoes() const { return conexoes_; }

 private:
  int fd_ = -1;
  int porta_ = 0;
  std::atomic<bool> fim_{false};
  std::atomic<int> conexoes_{0};
  std::thread thread_;
};

TEST_F(SegurancaShell, ADatabaseNamedLikeAConnectionStringBacksUpItselfOnly) {
  if (!app::TCopiaSeguranca::LocalizarPgDump()) GTEST_SKIP() << "no pg_dump installed";
  Escuta escuta;
  db::Connection admin(database().params().WithDatabase("postgres"));
  const std::string alvo = Unico("fxalvo");
  const std::string estranho = "host=127.0.0.1 port=" + std::to_string(escuta.porta()) + " dbname=" + alvo;
  for (const auto& n : {alvo, estranho}) {
    db::Catalogue::DropDatabase(admin, n);
    db::Catalogue::CreateDatabase(admin, n);
  }
  {
    db::Connection a(database().params().WithDatabase(alvo));
    a.ExecuteRaw("create table tabela_do_alvo (x int)");
  }
  db::Connection propria(database().params().WithDatabase(estranho));
  propria.ExecuteRaw("create table tabela_propria (x text)");
  propria.ExecuteRaw("insert into tabela_propria select md5(i::text) from generate_series(1, 300) i");
  propria.ExecuteRaw("create table configuracao (horabackup varchar(20))");
  propria.ExecuteRaw("insert into configuracao values (null)");
  propria.ExecuteRaw("create table copiadeseguranca (codusuariologado int, modulo varchar(20))");

  const auto dados = programa.pasta() / "dados";
  app::TShell::DefinirPastaDados(dados);
  programa.alerta.Responder(false);  // no copy elsewhere
  const auto r = app::TCopiaSeguranca::Executar(propria, database().params().WithDatabase(estranho), "Estranha", 1,
                                                programa.alerta);
  ASSERT_TRUE(r.concluido) << r.mensagem << "\n" << programa.LerLog();
  EXPECT_EQ(escuta.conexoes(), 0) << "pg_dump went to the host the name gave";
  const auto pgRestore = app::TCopiaSeguranca::LocalizarPgDump()->caminho.parent_path() / "pg_restore";
  const auto lista = app::TProcesso::Executar(pgRestore.string(), {"-l", r.arquivo.string()});
  EXPECT_NE(lista.saida.find("TABLE public tabela_propria"), std::string::npos) << lista.saida;
  EXPECT_EQ(lista.saida.find("tabela_do_alvo"), std::string::npos) << "another database was dumped";
  propria.Close();
  for (const auto& n : {alvo, estranho}) db::Catalogue::DropDatabase(admin, n);
}

// TZ for the scope, then the test main's again.
class Zona {
 public:
  explicit Zona(const std::string& tz) {
    setenv("TZ", tz.c_str(), 1);
    tzset();
  }
  ~Zona() {
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
  }
};

TEST_F(SegurancaShell, AColumnDefaultTakesTheClerksDayNotTheServers) {
  Esquema();
  // A zone where the clerk's day is not UTC's right now, away from midnight:
  // late evening (23:xx or 22:xx) west of Greenwich while UTC is already on
  // the next day, early morning east of it while UTC is still on the day before.
  const std::time_t agora = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&agora, &utc);
  std::string zona;
  if (utc.tm_hour < 11) zona = "Etc/GMT+" + std::to_string(utc.tm_hour + (utc.tm_min >= 55 ? 2 : 1));
  else zona = "Etc/GMT-" + std::to_string(25 - utc.tm_hour);
  Zona z(zona);
  SCOPED_TRACE(zona);
  auto dia = [] {
    const std::time_t t = std::time(nullptr);
    std::tm l{};
    localtime_r(&t, &l);
    char texto[16];
    std::strftime(texto, sizeof texto, "%Y-%m-%d", &l);
    return std::string(texto);
  };
  const std::string antes = dia();
  char diaUtc[16];
  std::strftime(diaUtc, sizeof diaUtc, "%Y-%m-%d", &utc);
  ASSERT_NE(antes, diaUtc) << "the zone chosen does not tell the two days apart";

  db::Connection c(database().params());
  // "Data Cad./Alter." of the accounts' register.
  const std::string gravada =
      c.ExecuteRaw("insert into planoconta default values returning datacadastro").field(0, 0).AsText();
  EXPECT_EQ(gravada, antes);
}

TEST_F(SegurancaShell, LoginRefusesBlanksAndTheInactiveAndRowsWithoutPassword) {
  Esquema();
  auto& principal = app::TConexaoPrincipal::Instancia();
  principal.Conectar(database().params());
  (void)app::TFuncionarios::CriarFuncionario(conn(), "Ana", "ana", "segredo", true);
  const int carla = app::TFuncionarios::CriarFuncionario(conn(), "Carla", "carla", "segredo2", false);
  conn().Execute("update funcionario set inativo = true where codfuncionario = :c", {{"c", carla}});
  // Rows left at their defaults: no user name, no password.
  conn().ExecuteRaw("insert into funcionario (nome, usuario, senha) values ('Sem Nada', '', '')");
  conn().ExecuteRaw("insert into funcionario (nome, usuario) values ('Sem Senha', 'semsenha')");
  using R = app::TResultadoLogin;
  struct Caso {
    const char* usuario;
    const char* senha;
    R resultado;
    const char* mensagem;
  } casos[] = {
      {"", "", R::UsuarioNaoInformado, "Usuário não informado"},
      {"", "segredo", R::UsuarioNaoInformado, "Usuário não informado"},
      {"   ", "segredo", R::UsuarioNaoInformado, "Usuário não informado"},
      {"ana", "", R::SenhaNaoInformada, "Senha não informada"},
      {"semsenha", "", R::SenhaNaoInformada, "Senha não informada"},
      {"semsenha", "qualquer", R::Recusado, "Senha ou Usuário incorreto, por favor tente novamente."},
      {"carla", "errada", R::Recusado, "Senha ou Usuário incorreto, por favor tente novamente."},
      {"carla", "segredo2", R::Inativo, "Usuário inativo."},
      {"ninguem", "segredo", R::Recusado, "Senha ou Usuário incorreto, por favor tente novamente."},
      {"ana", "segredo", R::Entrou, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.usuario) + "/" + c.senha);
    principal.FuncionarioLogado() = {};
    const auto r = app::TFuncionarios::Entrar(c.usuario, c.senha);
    EXPECT_EQ(r, c.resultado);
    EXPECT_STREQ(app::TFuncionarios::Mensagem(r), c.mensagem);
    EXPECT_EQ(principal.FuncionarioLogado().usuario, r == R::Entrou ? c.usuario : "");
  }
  // Below the window too: an empty password given or stored matches nothing.
  EXPECT_FALSE(app::TFuncionarios::ConferirPorUsuario(conn(), "", "").has_value());
  EXPECT_FALSE(app::TFuncionarios::ConferirPorUsuario(conn(), "semsenha", "").has_value());
  principal.FuncionarioLogado() = {};
  principal.Desconectar();
}

TEST_F(SegurancaShell, ARefusalTakesAsLongWhetherOrNotTheUserExists) {
  Esquema();
  auto& principal = app::TConexaoPrincipal::Instancia();
  principal.Conectar(database().params());
  (void)app::TFuncionarios::CriarFuncionario(conn(), "Tânia", "tania", "segredo", true);
  conn().ExecuteRaw("insert into funcionario (nome, usuario, senha) values ('Tomás', 'tomas', 'antiga')");
  // Each kind of refusal timed in turn, many rounds; the medians compared, so
  // a busy machine slows all of them alike.
  const std::vector<std::string> usuarios = {"tania", "ninguem", "tomas"};
  std::map<std::string, std::vector<double>> tempos;
  for (int rodada = 0; rodada < 7; ++rodada) {
    for (const auto& u : usuarios) {
      const auto inicio = std::chrono::steady_clock::now();
      EXPECT_EQ(app::TFuncionarios::Entrar(u, "errada"), app::TResultadoLogin::Recusado);
      tempos[u].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
  }
  auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double existente = mediana(tempos["tania"]);
  for (const char* u : {"ninguem", "tomas"}) {
    SCOPED_TRACE(u);
    // Without a hash check the refusal took a two-hundredth of the time.
    EXPECT_GT(mediana(tempos[u]), existente / 3) << mediana(tempos[u]) << " s against " << existente << " s";
  }
  principal.Desconectar();
}

}  // namespace
