// The README's "Restoring a backup", run as written: its shell blocks are read
// from README.md and given to bash, as the office's administrator types them,
// on the test cluster's superuser, against a company the program made and
// backed up itself. A good dump gives back the company as it was at the
// backup: it logs in by the login's own path, holds the rows of that moment,
// and the login's list shows one company of its name (the database put aside
// belongs to the superuser until it is dropped). A damaged dump restores
// nothing, and the README's way back returns the live database whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Comando.h"
#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TCopiaSeguranca.h"
#include "app/shell/TFuncionarios.h"
#include "app/shell/TListaEmpresas.h"
#include "app/shell/TRelogio.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Connection.h"

namespace db = platform::db;
namespace fs = std::filesystem;

namespace {

constexpr const char* kEmpresa = "Transportes Restauro Ltda";
constexpr const char* kSenhaUsuario = "Restauro-Senha-7";
constexpr const char* kSenhaPapel = "papel-restauro-3";

std::string Unico(const std::string& base) { return base + "_" + std::to_string(::getpid()); }

// The fenced blocks of the README's "Restoring a backup", in order.
std::vector<std::string> BlocosDoReadme() {
  std::ifstream in(fs::path(FX_SOURCE_ROOT) / "README.md");
  std::vector<std::string> blocos;
  std::string linha, bloco;
  bool naSecao = false, noBloco = false;
  while (std::getline(in, linha)) {
    if (linha.rfind("## ", 0) == 0) naSecao = linha == "## Restoring a backup";
    if (!naSecao) continue;
    const auto inicio = linha.find_first_not_of(' ');
    const bool cerca = inicio != std::string::npos && linha.compare(inicio, 3, "```") == 0;
    if (cerca) {
      if (noBloco) blocos.push_back(bloco);
      bloco.clear();
      noBloco = !noBloco;
      continue;
    }
    // The README indents a block under its step: the indentation is the list's, not the shell's.
    if (noBloco)
      bloco += (inicio == std::string::npos ? std::string() : linha.substr(std::min<std::size_t>(inicio, 3))) + "\n";
  }
  return blocos;
}

// The one block holding every piece of `tem` and none of `semNada`.
std::string Bloco(const std::vector<std::string>& blocos, const std::vector<std::string>& tem,
                  const std::string& semNada = {}) {
  std::vector<std::string> achados;
  for (const auto& b : blocos) {
    bool ok = semNada.empty() || b.find(semNada) == std::string::npos;
    for (const auto& t : tem) ok = ok && b.find(t) != std::string::npos;
    if (ok) achados.push_back(b);
  }
  EXPECT_EQ(achados.size(), 1u) << "README blocks with " << ::testing::PrintToString(tem);
  return achados.empty() ? std::string() : achados.front();
}

// A block run by bash as the administrator runs it, with the values the
// README has them set (banco, copia, antigo) and the superuser of the test
// cluster in the environment, from the top of the checkout. A line of the
// block that sets one of those values is the README's example: the test's own
// value stands.
fxtest::ResultadoComando Rodar(const std::string& bloco, const std::map<std::string, std::string>& valores) {
  std::string script = "cd \"$1\" || exit 1\nbanco=$2\ncopia=$3\nantigo=$4\n";
  std::istringstream linhas(bloco);
  for (std::string l; std::getline(linhas, l);)
    if (!std::regex_match(l, std::regex("(banco|copia|antigo)=.*"))) script += l + "\n";
  std::vector<std::string> argumentos{"bash", "-c", script, "bash", FX_SOURCE_ROOT};
  for (const char* v : {"banco", "copia", "antigo"}) {
    const auto it = valores.find(v);
    argumentos.push_back(it == valores.end() ? std::string() : it->second);
  }
  return fxtest::ExecutarComando(argumentos, 300);
}

class RestauracaoCopia : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    if (HasFatalFailure()) return;
    admin_ = std::make_unique<db::Connection>(database().params().WithDatabase("postgres"));
    papel_ = Unico("fxrestauro");
    LargarTudo();
    admin_->ExecuteRaw("create role " + admin_->QuoteIdentifier(papel_) + " login createdb password '" + kSenhaPapel +
                       "'");
  }
  void TearDown() override {
    app::TConexaoPrincipal::Instancia().Desconectar();
    app::TConexaoPrincipal::Instancia().FuncionarioLogado() = {};
    try {
      LargarTudo();
    } catch (...) {
    }
    admin_.reset();
    DbTestSuite::TearDown();
  }
  // The role's databases, those put aside after them (the superuser's), then the role.
  void LargarTudo() {
    const auto r = admin_->Execute(
        "select datname from pg_database where datname like :p", {{"p", Unico("fxrest") + "%"}});
    for (int i = 0; i < r.rowCount(); ++i) db::Catalogue::DropDatabase(*admin_, r.field(i, 0).AsText());
    if (admin_->Execute("select count(*) from pg_roles where rolname = :r", {{"r", papel_}}).field(0, 0).AsInt64() > 0)
      admin_->ExecuteRaw("drop role " + admin_->QuoteIdentifier(papel_));
  }
  [[nodiscard]] db::ConnectionParams DoPapel(const std::string& banco) const {
    auto p = database().params().WithDatabase(banco);
    p.user = papel_;
    p.password = kSenhaPapel;
    return p;
  }
  [[nodiscard]] app::TConfiguracaoBanco ComoPrograma() const {
    auto c = app::TConfiguracaoBanco::Ler("/nonexistent/arquivo.ini");
    c.login = papel_;
    c.senhaBanco = kSenhaPapel;
    return c;
  }
  // The login's list, of the databases named.
  std::map<std::string, std::string> Listadas(const std::vector<std::string>& nossas) const {
    auto lista = app::TListaEmpresas::NovaLista();
    std::string ultimo;
    app::TListaEmpresas::Listar(ComoPrograma(), *lista, ultimo);
    std::map<std::string, std::string> vistas;
    for (lista->First(); !lista->Eof(); lista->Next()) {
      const std::string banco = lista->FieldByName("banco").AsString();
      if (std::find(nossas.begin(), nossas.end(), banco) != nossas.end())
        vistas[banco] = lista->FieldByName("empresa").AsString();
    }
    return vistas;
  }
  // A company as scripts/run and the program make it: owned by the program's
  // role, pt-BR collation, the carried schema, its issuing company, a user and
  // a participant; then its backup by the program, and a change after it.
  fs::path EmpresaComCopia(const std::string& banco, int segundo) {
    admin_->ExecuteRaw("create database " + admin_->QuoteIdentifier(banco) + " owner " +
                       admin_->QuoteIdentifier(papel_) +
                       " template template0 encoding 'UTF8' locale_provider icu icu_locale 'pt-BR'");
    const auto r = app::TAtualizacaoBanco().AtualizaBanco(DoPapel(banco), programa.alerta);
    EXPECT_TRUE(r.concluido) << r.erro;
    db::Connection c(DoPapel(banco));
    c.Execute("insert into emitente (razaosocial, cnpjcpf) values (:r, '11222333000181')", {{"r", kEmpresa}});
    (void)app::TFuncionarios::CriarFuncionario(c, "Administrador", "admin", kSenhaUsuario, true);
    c.ExecuteRaw("insert into participante (razaossocialnome, cnpjcpf) values ('Antes da Copia', '11444777000161')");
    programa.alerta.Responder(false);  // no copy elsewhere
    app::TRelogio::Fixar(vx::TDateTime::Encode(2027, 1, 5, 18, 30, segundo));
    const auto copia = app::TCopiaSeguranca::Executar(c, DoPapel(banco), kEmpresa, 1, programa.alerta);
    EXPECT_TRUE(copia.concluido) << copia.mensagem << "\n" << programa.LerLog();
    c.ExecuteRaw("insert into participante (razaossocialnome, cnpjcpf) values ('Depois da Copia', '22333444000181')");
    c.ExecuteRaw("delete from participante where razaossocialnome = 'Antes da Copia'");
    return copia.arquivo;
  }
  // The login's own path on the main connection: the company activated, the
  // user let in; then the participants it holds.
  std::vector<std::string> EntrarELer(const std::string& banco) {
    auto& principal = app::TConexaoPrincipal::Instancia();
    principal.ConectarServidor(ComoPrograma());
    EXPECT_TRUE(app::TAtivacaoEmpresa::AtivarDB(banco)) << ::testing::PrintToString(programa.alerta.Mensagens());
    EXPECT_EQ(app::TFuncionarios::Entrar("admin", kSenhaUsuario), app::TResultadoLogin::Entrou);
    std::vector<std::string> nomes;
    const auto r = principal.GetConn().ExecuteRaw("select razaossocialnome from participante order by 1");
    for (int i = 0; i < r.rowCount(); ++i) nomes.push_back(r.field(i, 0).AsText());
    principal.Desconectar();
    principal.FuncionarioLogado() = {};
    return nomes;
  }
  // The name the README's step 4 printed for the database it put aside.
  static std::string Guardado(const std::string& saida) {
    const std::string marca = "Banco anterior guardado como ";
    const auto i = saida.find(marca);
    if (i == std::string::npos) return {};
    std::string nome = saida.substr(i + marca.size());
    return nome.substr(0, nome.find('\n'));
  }

  testsupport::ProgramaTemporario programa{"restauracao"};
  std::unique_ptr<db::Connection> admin_;
  std::string papel_;
};

TEST_F(RestauracaoCopia, TheReadmesCommandsPutABackupBackInPlaceOfItsCompany) {
  if (!app::TCopiaSeguranca::LocalizarPgDump()) GTEST_SKIP() << "no pg_dump installed";
  const auto blocos = BlocosDoReadme();
  ASSERT_FALSE(blocos.empty()) << "README.md has no \"Restoring a backup\" commands";
  const std::string aparte = Bloco(blocos, {"rename to :\"antigo\"", "create database"});
  const std::string restaurar = Bloco(blocos, {"pg_restore"});
  const std::string largar = Bloco(blocos, {"drop database :\"antigo\""});
  const std::string desfazer = Bloco(blocos, {"drop database :\"banco\"", "rename to :\"banco\""});
  ASSERT_FALSE(HasFailure());

  struct Caso {
    const char* oque;
    bool danificada;  // the dump cut in half, as a copy that broke on its way
    std::vector<std::string> participantes;  // what the company holds in the end
  };
  const std::vector<Caso> casos = {
      {"a good backup: the company as it was at the backup", false, {"Antes da Copia"}},
      {"a damaged backup: nothing restored, the way back gives the live company back", true, {"Depois da Copia"}},
  };
  int segundo = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    const std::string banco = Unico("fxrest") + "_" + std::to_string(segundo);
    fs::path copia = EmpresaComCopia(banco, segundo++);
    ASSERT_FALSE(HasFatalFailure());
    if (c.danificada) {
      const fs::path metade = copia.parent_path() / ("danificada-" + copia.filename().string());
      fs::copy_file(copia, metade);
      fs::resize_file(metade, fs::file_size(copia) / 2);
      copia = metade;
    }

    const auto passo4 = Rodar(aparte, {{"banco", banco}});
    ASSERT_EQ(passo4.codigo, 0) << passo4.saida << passo4.erros;
    const std::string antigo = Guardado(passo4.saida);
    ASSERT_EQ(antigo.rfind(banco + "_antes_", 0), 0u) << passo4.saida;
    // Put aside, it is no company of the program's role, and scripts/run, which
    // hands every database a superuser owns that takes connections to that role,
    // passes it by: the list shows the new, empty one only.
    EXPECT_EQ(admin_->Execute("select rolsuper and not datallowconn from pg_database join pg_roles r on r.oid = "
                              "datdba where datname = :a",
                              {{"a", antigo}})
                  .field(0, 0)
                  .AsBool(),
              true);
    EXPECT_EQ(Listadas({banco, antigo}),
              (std::map<std::string, std::string>{{banco, app::TListaEmpresas::kSemEmitente}}));

    const auto passo5 = Rodar(restaurar, {{"banco", banco}, {"copia", copia.string()}});
    if (!c.danificada) {
      ASSERT_EQ(passo5.codigo, 0) << passo5.saida << passo5.erros;
      EXPECT_EQ(Listadas({banco, antigo}), (std::map<std::string, std::string>{{banco, kEmpresa}}));
      EXPECT_EQ(EntrarELer(banco), c.participantes);
      const auto passo6 = Rodar(largar, {{"antigo", antigo}});
      EXPECT_EQ(passo6.codigo, 0) << passo6.saida << passo6.erros;
    } else {
      EXPECT_NE(passo5.codigo, 0) << "a damaged dump was taken for a restore";
      db::Connection vazio(DoPapel(banco));
      EXPECT_EQ(vazio.ExecuteRaw("select count(*) from pg_tables where schemaname = 'public'").field(0, 0).AsInt64(),
                0)
          << "a damaged dump restored a part";
      vazio.Close();
      const auto volta = Rodar(desfazer, {{"banco", banco}, {"antigo", antigo}});
      ASSERT_EQ(volta.codigo, 0) << volta.saida << volta.erros;
      EXPECT_EQ(Listadas({banco, antigo}), (std::map<std::string, std::string>{{banco, kEmpresa}}));
      EXPECT_EQ(EntrarELer(banco), c.participantes);
    }
    const auto restantes = admin_->Execute("select count(*) from pg_database where datname = :a", {{"a", antigo}});
    EXPECT_EQ(restantes.field(0, 0).AsInt64(), 0) << "the database put aside is still there";
    EXPECT_EQ(admin_->Execute("select pg_get_userbyid(datdba) || ' ' || datlocprovider::text || ' ' || daticulocale "
                              "from pg_database where datname = :b",
                              {{"b", banco}})
                  .field(0, 0)
                  .AsText(),
              papel_ + " i pt-BR");
  }
}

}  // namespace
