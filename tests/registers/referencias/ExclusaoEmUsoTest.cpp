// Deleting a register's row that other rows still use, through each register's
// own list delete: refused with who uses it and how many, the row and the
// audit trail left as they were, and deleted once nothing uses it any more;
// also when another station puts the row to use between the check and the
// delete.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "../RegistroTeste.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "registers/cfop/TFuncoesModuloCFOP.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "registers/modeloserie/TFuncoesModuloModelo_Serie.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "registers/planoconta/TFuncoesModuloPlano_de_Contas.h"
#include "tax/forms/TFuncoesModuloTipoOperacao.h"

namespace {

namespace db = platform::db;
namespace ds = platform::dataset;
using namespace registrostest;

// Makes the rows of each case directly in SQL, so no form and no audit entry is involved before
// the delete itself. The helpers are public because the lambdas in the table of cases are not
// members and reach them through a reference to the fixture.
class ExclusaoEmUso : public RegistroTeste {
 public:
  // The table's cases reach these through the fixture.
  using RegistroTeste::conn;
  // Runs "insert ... returning" through Contagem, which gives back the first value of the result,
  // here the new key.
  std::int64_t Id(const std::string& sql) { return Contagem(sql); }
  std::string N(std::int64_t v) { return std::to_string(v); }
  // The municipality code is 3599000 plus the number of cities stored, so it differs between calls
  // as long as no city is deleted in between: with 10 cities it is 3599010, then 3599011. The name
  // is pasted into the SQL and must hold no quote.
  std::int64_t Cidade(const std::string& nome) {
    return Id("insert into cidade (nomecidade, uf, codigomunicipio) values ('" + nome +
              "', 'SP', 3599000 + (select count(*) from cidade)) returning codcidade");
  }
  std::int64_t Participante(const std::string& nome, std::int64_t cidade) {
    return Id("insert into participante (razaossocialnome, codcidade) values ('" + nome + "', " + N(cidade) +
              ") returning codparticipante");
  }
  // The two strings are pasted in side by side, so they must list the same number of items in the
  // same order.
  std::int64_t Cte(const std::string& colunas, const std::string& valores) {
    return Id("insert into cte (numerocte, " + colunas + ") values (0, " + valores + ") returning codcte");
  }

 protected:
  // The register's list, standing on the row.
  ds::Query& Lista(app::forms::TModuloRegistro& modulo, const std::string& chave, std::int64_t codigo) {
    auto& lista = modulo.QLista();
    // The rows are made by SQL behind the query's back, so a list left open by an earlier call is
    // refreshed before the row is looked for.
    if (lista.Active()) lista.Refresh();
    else lista.Open();
    // The delete works on the row the list stands on, so a failed Locate has to be reported here,
    // with the key, before a wrong row is blamed.
    EXPECT_TRUE(lista.Locate(chave, {db::Value(codigo)})) << chave << " " << codigo;
    return lista;
  }
};

// One register's run through the test: preparar makes a row and its users, excluir is tried and
// must answer with esperado, liberar removes the users, and excluir is tried again.
struct Caso {
  const char* registro;
  // A function and not a reference, so a register's module is asked for when its case runs and not
  // while the table is being built.
  std::function<app::forms::TModuloRegistro&()> modulo;
  std::function<bool(ds::DataSet*)> excluir;
  const char* tabela;
  const char* chave;
  // Makes the row and its users; the row's key.
  std::function<std::int64_t(ExclusaoEmUso&)> preparar;
  std::string esperado;
  // Removes the users again.
  std::function<void(ExclusaoEmUso&, std::int64_t)> liberar;
};

// The same delete is tried twice on the same row. The only thing that changes in between is that
// the users are gone, so the refusal can come from nothing else.
TEST_F(ExclusaoEmUso, EachRegisterRefusesARowInUseNamingItsUsersAndDeletesItOnceFree) {
  using namespace registers;
  using tax::forms::TFuncoesModuloTipoOperacao;
  // The module lambdas spell out "auto&" as their return type, because a plain lambda would return
  // the module by value.
  const Caso casos[] = {
      {"cidade", []() -> auto& { return TFuncoesModuloCidade::CriarDM(); },
       [](ds::DataSet* l) { return TFuncoesModuloCidade::Excluir(l); }, "cidade", "codcidade",
       [](ExclusaoEmUso& t) {
         const auto c = t.Cidade("Vila Usada");
         for (const char* p : {"Um", "Dois", "Tres"}) (void)t.Participante(std::string("Morador ") + p, c);
         // A CT-e that starts and ends there is one CT-e.
         (void)t.Cte("codcidadeinicioprestacao, codcidadefimprestacao", t.N(c) + ", " + t.N(c));
         (void)t.Cte("codcidadefimprestacao", t.N(c));
         // Three columns of two CT-e name this city, and the expected message counts 2: documents
         // are counted, not references.
         return c;
       },
       "Cidade usada por 3 participantes e 2 CT-e.",
       [](ExclusaoEmUso& t, std::int64_t c) {
         // Looks in both columns, as one of the CT-e has the city only as its end.
         t.conn().ExecuteRaw("delete from cte where " + t.N(c) + " in (codcidadeinicioprestacao, codcidadefimprestacao)");
         t.conn().ExecuteRaw("delete from participante where codcidade = " + t.N(c));
       }},
      {"participante", []() -> auto& { return TFuncoesModuloParticipante::CriarDM(); },
       [](ds::DataSet* l) { return TFuncoesModuloParticipante::Excluir(l); }, "participante", "codparticipante",
       [](ExclusaoEmUso& t) {
         const auto p = t.Participante("Tomador Usado", t.Cidade("Vila do Tomador"));
         // This CT-e names the participant twice, as tomador and as sender, and counts once; with
         // the next one that makes 2.
         const auto a = t.Cte("codtomador, codremetente", t.N(p) + ", " + t.N(p));
         (void)t.Cte("codtomador", t.N(p));
         t.conn().ExecuteRaw("insert into infodocanterior (codcte, codparticipante) values (" + t.N(a) + ", " + t.N(p) + ")");
         return p;
       },
       "Participante usado por 2 CT-e e 1 documento anterior de CT-e.",
       [](ExclusaoEmUso& t, std::int64_t p) {
         // The previous document also points to one of the CT-e, so it is removed before them.
         t.conn().ExecuteRaw("delete from infodocanterior where codparticipante = " + t.N(p));
         // Both CT-e have the participant as tomador, so this one column finds them both.
         t.conn().ExecuteRaw("delete from cte where codtomador = " + t.N(p));
       }},
      {"plano de contas", []() -> auto& { return TFuncoesModuloPlano_de_Contas::CriarDM(); },
       [](ds::DataSet* l) { return TFuncoesModuloPlano_de_Contas::Excluir(l); }, "planoconta", "codplanoconta",
       [](ExclusaoEmUso& t) {
         const auto c = t.Id("insert into planoconta (descicao, tipo) values ('Fretes Usados', 'E') returning codplanoconta");
         // Two entries in the cash book and one CFOP below; the message names the CFOP first,
         // although it was stored last.
         t.conn().ExecuteRaw("insert into livrocaixa (codplanoconta, valor) values (" + t.N(c) + ", 10), (" + t.N(c) +
                             ", 20)");
         t.conn().ExecuteRaw("insert into cfop (codigo, nomecfop, codplanoconta) values (5932, 'Usa a conta', " +
                             t.N(c) + ")");
         return c;
       },
       "Conta usada por 1 CFOP e 2 lançamentos do livro caixa.",
       [](ExclusaoEmUso& t, std::int64_t c) {
         // The account can only be deleted once both kinds of user are gone.
         t.conn().ExecuteRaw("delete from livrocaixa where codplanoconta = " + t.N(c));
         t.conn().ExecuteRaw("delete from cfop where codplanoconta = " + t.N(c));
       }},
      {"tipo de operação", []() -> auto& { return TFuncoesModuloTipoOperacao::CriarDM(); },
       [](ds::DataSet* l) { return TFuncoesModuloTipoOperacao::Excluir(l); }, "tipooperacao", "id",
       [](ExclusaoEmUso& t) {
         const auto o = t.Id("insert into tipooperacao (descricao, indcte) values ('Transporte usado', true) returning id");
         (void)t.Cte("codtipooperacao", t.N(o));
         return o;
       },
       "Tipo de operação usado por 1 CT-e.",
       [](ExclusaoEmUso& t, std::int64_t o) { t.conn().ExecuteRaw("delete from cte where codtipooperacao = " + t.N(o)); }},
      {"CFOP", []() -> auto& { return TFuncoesModuloCFOP::CriarDM(); },
       [](ds::DataSet* l) { return TFuncoesModuloCFOP::Excluir(l); }, "cfop", "codcfop",
       [](ExclusaoEmUso& t) {
         const auto c = t.Id("insert into cfop (codigo, nomecfop) values (6932, 'Usado') returning codcfop");
         (void)t.Cte("codcfop", t.N(c));
         return c;
       },
       "CFOP usado por 1 CT-e.",
       [](ExclusaoEmUso& t, std::int64_t c) { t.conn().ExecuteRaw("delete from cte where codcfop = " + t.N(c)); }},
      {"modelo e série", []() -> auto& { return TFuncoesModuloModelo_Serie::CriarDM(); },
       [](ds::DataSet* l) { return TFuncoesModuloModelo_Serie::Excluir(l); }, "modeloserie", "codmodeloserie",
       [](ExclusaoEmUso& t) {
         const auto s = t.Id("insert into modeloserie (modelo, serie) values ('57', '88') returning codmodeloserie");
         (void)t.Cte("codmodeloserie", t.N(s));
         return s;
       },
       "Série usada por 1 CT-e.",
       [](ExclusaoEmUso& t, std::int64_t s) { t.conn().ExecuteRaw("delete from cte where codmodeloserie = " + t.N(s)); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.registro);
    // The previous case ended with an "Exclusão" entry, which would spoil this one's check for an
    // empty history.
    conn().ExecuteRaw("delete from historicoregistro");
    const std::int64_t codigo = c.preparar(*this);
    // Counts the row by its key, so it gives 1 while the row is there and 0 once it is deleted.
    const std::string existe =
        std::string("select count(*) from ") + c.tabela + " where " + c.chave + " = " + std::to_string(codigo);
    programa.alerta.Limpar();
    // Yes is answered to the confirmation, so the refusal comes from the row's users and not from
    // the person asked.
    programa.alerta.Responder(true);
    EXPECT_FALSE(c.excluir(&Lista(c.modulo(), c.chave, codigo)));
    EXPECT_EQ(programa.alerta.Mensagens(),
              (std::vector<std::string>{"Deseja Excluir O Registro Selecionado?", c.esperado}))
        << "one answer, naming the users";
    EXPECT_EQ(Contagem(existe), 1) << "the row is still there";
    EXPECT_TRUE(Historico().empty()) << "no audit entry for a delete that did not happen";

    c.liberar(*this, codigo);
    // Clears the first attempt's messages and sets the answer anew for the second one.
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    EXPECT_TRUE(c.excluir(&Lista(c.modulo(), c.chave, codigo))) << Mensagem();
    EXPECT_EQ(Contagem(existe), 0);
    // Exactly one entry, so the refused attempt did not leave one behind either.
    EXPECT_EQ(Historico(), std::vector<std::string>{"Exclusão"});
  }
}

// A row's references to itself must not count as use, or such an account could never be deleted.
TEST_F(ExclusaoEmUso, AnAccountThatIsItsOwnReversalIsStillDeleted) {
  const auto c = Id("insert into planoconta (descicao, tipo) values ('Estorno de Si', 'A') returning codplanoconta");
  // Both self-referencing columns are set, so leaving either of them in the count would make the
  // delete fail.
  conn().ExecuteRaw("update planoconta set codplanocontaestorno = codplanoconta, codplanocontaambos = codplanoconta "
                    "where codplanoconta = " + N(c));
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  auto& modulo = registers::TFuncoesModuloPlano_de_Contas::CriarDM();
  EXPECT_TRUE(registers::TFuncoesModuloPlano_de_Contas::Excluir(&Lista(modulo, "codplanoconta", c))) << Mensagem();
  EXPECT_EQ(Contagem("select count(*) from planoconta where codplanoconta = " + N(c)), 0);
}

// Another station stores a participant of the city while this one deletes it:
// the delete waits for that station's transaction, the key then refuses it,
// and the message counts the participant the other station stored.
TEST_F(ExclusaoEmUso, ARowPutToUseByAnotherStationMeanwhileIsNamedToo) {
  const auto cidade = Cidade("Vila Disputada");
  auto& modulo = registers::TFuncoesModuloCidade::CriarDM();
  auto& lista = Lista(modulo, "codcidade", cidade);
  // Tells the main thread that the other station's insert has been made but not yet committed.
  std::promise<void> inserido;
  std::thread estacao([&] {
    db::Connection outra(database().params());
    // Until the commit, the new participant is invisible to this program's check, but PostgreSQL
    // already holds a lock on its city row for the foreign key. The check therefore finds no user,
    // and the delete has to wait.
    outra.ExecuteRaw("begin");
    outra.Execute("insert into participante (razaossocialnome, codcidade) values ('Chegou Agora', :c)",
                  {{"c", db::Value(cidade)}});
    inserido.set_value();
    // Waits, however long a busy machine takes, until the delete waits on this transaction.
    db::Connection olhar(database().params());
    // A lock not yet granted in this database means that the delete has arrived and is blocked. It
    // is asked every 20 ms over a third connection, which leaves the open transaction of outra
    // alone.
    while (olhar.Execute("select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid "
                         "where not l.granted and a.datname = :d",
                         {{"d", database().name()}})
               .field(0, 0)
               .AsInt64() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Ends the wait: the participant now counts, and the foreign key turns the delete down.
    outra.ExecuteRaw("commit");
  });
  // The delete must not start before the insert holds its lock, or it would go through without
  // meeting any user.
  inserido.get_future().wait();
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  const bool excluiu = registers::TFuncoesModuloCidade::Excluir(&lista);
  // Joined before the checks, as destroying a thread that is still joinable ends the whole
  // program.
  estacao.join();
  EXPECT_FALSE(excluiu);
  // The count is taken after the refusal, so it includes the participant that the first check
  // could not see, and a single one is named in the singular.
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Deseja Excluir O Registro Selecionado?", "Cidade usada por 1 participante."}));
  EXPECT_EQ(Contagem("select count(*) from cidade where codcidade = " + N(cidade)), 1);
  EXPECT_TRUE(Historico().empty());
  EXPECT_NE(programa.LerLog().find("Função      : Excluir"), std::string::npos) << "the server's words are logged";
}

}  // namespace
