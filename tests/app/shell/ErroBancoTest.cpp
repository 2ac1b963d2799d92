// What a clerk reads when the database fails a step, from real failures of
// the test cluster: a session ended under the station, a lock wait given up,
// a row another session deleted (or changed) since a window read it. The
// error log keeps the server's own words.
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <thread>

#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Query.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace db = platform::db;
namespace ds = platform::dataset;
using app::TErroBanco;

namespace {

class ErroBanco : public testsupport::DbTestSuite {
 protected:
  void PrepararBanco() override {
    conn().ExecuteRaw("create table registro (cod integer primary key, nome text, valor numeric(15,2))");
    conn().ExecuteRaw("create table filho (cod integer primary key, registro integer not null references registro)");
  }
  void SetUp() override {
    DbTestSuite::SetUp();
    conn().ExecuteRaw("truncate registro, filho");
    conn().ExecuteRaw("insert into registro values (1, 'Primeiro', 10.5), (2, 'Segundo', 20)");
    conn().ExecuteRaw("insert into filho values (1, 2)");
  }
  // The first row read as a window reads it, in edit.
  std::unique_ptr<ds::Query> Janela(db::Connection& c) {
    auto q = std::make_unique<ds::Query>(c);
    q->SetSQL("select * from registro where cod = 1");
    q->SetUpdateTable("registro", {"cod"});
    q->Open();
    q->Edit();
    return q;
  }
  // The text shown for what `passo` throws.
  template <class F>
  std::string Texto(F&& passo) {
    try {
      passo();
    } catch (const std::exception& e) {
      return TErroBanco::Texto(e);
    }
    return "(nada lançado)";
  }
  testsupport::ProgramaTemporario programa{"errobanco"};
};

TEST_F(ErroBanco, SessaoEncerradaPedeParaTentarDeNovo) {
  auto estacao = database().Connect();
  (void)conn().Execute("select pg_terminate_backend(:p)", {{"p", db::Value(estacao->backendPid())}});
  for (int i = 0; i < 400; ++i) {
    if (conn().Execute("select count(*) from pg_stat_activity where pid = :p", {{"p", db::Value(estacao->backendPid())}})
            .field(0, 0)
            .AsInt64() == 0)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(Texto([&] { (void)estacao->ExecuteRaw("select 1"); }), TErroBanco::kConexaoPerdida);
}

TEST_F(ErroBanco, EsperaPorOutraEstacaoDesistidaDizQueEspere) {
  auto outra = database().Connect();
  outra->ExecuteRaw("begin");
  outra->ExecuteRaw("select 1 from registro where cod = 1 for update");
  db::Transaction tx(conn());
  conn().ExecuteRaw("set local lock_timeout = '200ms'");
  EXPECT_EQ(Texto([&] { (void)conn().ExecuteRaw("select 1 from registro where cod = 1 for update"); }),
            TErroBanco::kEsperaEsgotada);
  outra->ExecuteRaw("rollback");
}

// A window's save by key finds its row gone (another station deleted it):
// nothing written, and the clerk is told to reopen, never "0 rows".
TEST_F(ErroBanco, RegistroExcluidoPorOutraEstacaoPedeParaReabrir) {
  auto janela = Janela(conn());
  auto outra = database().Connect();
  outra->ExecuteRaw("delete from registro where cod = 1");
  janela->FieldByName("nome").SetValue(db::Value("Alterado"));
  std::string tipo;
  try {
    janela->ApplyUpdates();
  } catch (const ds::RowGoneError&) {
    tipo = "RowGoneError";
  } catch (const std::exception& e) {
    tipo = e.what();
  }
  EXPECT_EQ(tipo, "RowGoneError");
  EXPECT_EQ(Texto([&] { janela->ApplyUpdates(); }), TErroBanco::kRegistroAlterado);
  EXPECT_EQ(conn().ExecuteRaw("select count(*) from registro").field(0, 0).AsInt64(), 1);
}

TEST_F(ErroBanco, ErrosNaoDoBancoComSeuProprioTexto) {
  struct Caso {
    db::DbError erro;
    const char* esperado;
  };
  const Caso casos[] = {
      {db::DbError(db::DbError::Kind::Statement, "could not serialize access", "40001"), TErroBanco::kConflito},
      {db::DbError(db::DbError::Kind::Statement, "deadlock detected", "40P01"), TErroBanco::kConflito},
      {db::DbError(db::DbError::Kind::Statement, "terminating connection due to administrator command", "57P01"),
       TErroBanco::kConexaoPerdida},
      {db::DbError(db::DbError::Kind::Connect, "could not connect"), TErroBanco::kSemConexao},
      {db::DbError(db::DbError::Kind::Statement, "valor inválido", "23514"), TErroBanco::kValorRecusado},
      {db::DbError(db::DbError::Kind::Usage, "no column 3 in the result", "", "select 1"), TErroBanco::kRecusado},
      {db::DbError(db::DbError::Kind::Parameter, "parameter \":x\" is used in the statement but not given"),
       TErroBanco::kRecusado},
  };
  for (const auto& c : casos) EXPECT_EQ(TErroBanco::Texto(c.erro), c.esperado) << c.erro.what();
  const std::runtime_error proprio("Texto do programa.");
  EXPECT_EQ(TErroBanco::Texto(proprio), "Texto do programa.");
  // A layer's wrapper of a database failure (the data-access objects') is
  // told as that failure; one of the program's own failures keeps its text.
  auto embrulhada = [](const std::exception_ptr& interna) -> std::string {
    try {
      try {
        std::rethrow_exception(interna);
      } catch (const std::exception& e) {
        std::throw_with_nested(std::runtime_error(e.what()));
      }
    } catch (const std::exception& e) {
      return TErroBanco::Texto(e);
    }
    return {};
  };
  EXPECT_EQ(embrulhada(std::make_exception_ptr(db::DbError(db::DbError::Kind::Statement, "duplicate key", "23505"))),
            TErroBanco::kDuplicado);
  EXPECT_EQ(embrulhada(std::make_exception_ptr(proprio)), "Texto do programa.");
}

// What the server refuses, on the program's main connection as a window's
// step meets it: the clerk reads Portuguese (shown once, by the step:
// TLogErro with the error), never the server's English or the statement; the
// connection itself shows nothing, and the log keeps both.
TEST_F(ErroBanco, ErrosDoServidorChegamEmPortugues) {
  auto& principal = app::TConexaoPrincipal::Instancia();
  principal.Conectar(database().params());
  struct Caso {
    const char* nome;
    const char* sql;
    const char* esperado;
    const char* noLog;  // of the server's words or the statement
  } casos[] = {
      {"syntax", "selec cod from registro", TErroBanco::kRecusado, "selec cod from registro"},
      {"unknown table", "select * from tabela_que_nao_existe", TErroBanco::kRecusado, "tabela_que_nao_existe"},
      {"invalid input", "select 'doze'::integer", TErroBanco::kValorRecusado, "doze"},
      {"numeric overflow", "update registro set valor = 1e20 where cod = 1", TErroBanco::kValorRecusado,
       "update registro set valor"},
      {"unique violation", "insert into registro values (1, 'Repetido', 1)", TErroBanco::kDuplicado, "registro_pkey"},
      {"foreign key on insert", "insert into filho values (9, 99)", TErroBanco::kVinculado, "filho_registro_fkey"},
      {"foreign key on delete", "delete from registro where cod = 2", TErroBanco::kVinculado, "filho_registro_fkey"},
      {"not null", "insert into filho (cod) values (8)", TErroBanco::kObrigatorio, "insert into filho (cod)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    programa.alerta.Limpar();
    std::string texto;
    try {
      (void)principal.GetConn().ExecuteRaw(c.sql);
    } catch (const db::DbError& e) {
      texto = TErroBanco::Texto(e);
      app::TLogErro::GravaLog("Teste", "registro", "Passo", e, true, false);
    }
    EXPECT_EQ(texto, c.esperado);
    EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{c.esperado}));
    EXPECT_NE(programa.LerLog().find(c.noLog), std::string::npos);
  }
  principal.Desconectar();
}

// Two stations change one row under repeatable read: the second is told of
// the conflict, and that nothing was written.
TEST_F(ErroBanco, ConflitoDeSerializacaoDizQueNadaFoiGravado) {
  auto outra = database().Connect();
  conn().ExecuteRaw("begin isolation level repeatable read");
  (void)conn().ExecuteRaw("select valor from registro where cod = 1");
  outra->ExecuteRaw("update registro set valor = 11 where cod = 1");
  EXPECT_EQ(Texto([&] { (void)conn().ExecuteRaw("update registro set valor = 12 where cod = 1"); }),
            TErroBanco::kConflito);
  conn().ExecuteRaw("rollback");
  EXPECT_EQ(conn().ExecuteRaw("select valor from registro where cod = 1").field(0, 0).AsText(), "11.00");
}

// The log keeps the server's words; the clerk reads what to do.
TEST_F(ErroBanco, LogGuardaOTextoOriginalEMostraOPortugues) {
  const db::DbError perdida(db::DbError::Kind::ConnectionLost, "server closed the connection unexpectedly", "",
                            "COMMIT");
  app::TLogErro::GravaLog("CTE", "cte", "Gravar", perdida, true, false);
  EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{TErroBanco::kConexaoPerdida}));
  EXPECT_NE(programa.LerLog().find("server closed the connection unexpectedly"), std::string::npos);
}

// The stored row compared with what the window read: unchanged, changed by
// another session (any column), deleted.
TEST_F(ErroBanco, LinhaGuardadaComparadaComALida) {
  struct Caso {
    const char* nome;
    const char* outraEstacao;  // "" for nothing
    bool igual;
  };
  const Caso casos[] = {
      {"unchanged", "", true},
      {"another column changed", "update registro set valor = 11 where cod = 1", false},
      {"set to null", "update registro set nome = null where cod = 1", false},
      {"another row changed", "update registro set nome = 'x' where cod = 2", true},
      {"deleted", "delete from registro where cod = 1", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().ExecuteRaw("truncate registro, filho");
    conn().ExecuteRaw("insert into registro values (1, 'Primeiro', 10.5), (2, 'Segundo', 20)");
    auto janela = Janela(conn());
    janela->FieldByName("nome").SetValue(db::Value("digitado na janela"));
    if (*c.outraEstacao != '\0') database().Connect()->ExecuteRaw(c.outraEstacao);
    db::Transaction tx(conn());
    EXPECT_EQ(janela->StoredRowUnchanged(), c.igual);
    tx.Commit();
  }
}

}  // namespace
