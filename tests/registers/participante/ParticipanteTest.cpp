// What other parts of the program ask of the participant register: the
// find-or-create of the CT-e import, the copy into the client table (from the
// list's pop-up menu too), and the lookup of the CT-e screens' party combos.
#include <gtest/gtest.h>

#include <QAction>

#include "../RegistroTeste.h"
#include "app/forms/TFListaRegistro.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "framework/controllers/TConexaoDAO.h"
#include "framework/controllers/TController_Participante.h"
#include "framework/dao/TvxPoolQuery.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/dataset/Query.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "ui_TFListaPadrao.h"

namespace {

namespace db = platform::db;
namespace ds = platform::dataset;
using registers::TFuncoesModuloParticipante;
using namespace registrostest;

// Gives each test empty cliente and participante tables and the register's own data module. The
// helpers go through the import's entry point and read the stored columns back with plain SQL, so
// a check doesn't depend on the code under test.
class Participante : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    Conduzir(TFuncoesModuloParticipante::CriarDM());
    // A client row carries its participant's key in codparticipantecte, so the clients are removed
    // before the participants.
    conn().ExecuteRaw("delete from cliente");
    conn().ExecuteRaw("delete from participante");
  }
  // Varies only the document, the name and the municipality; the other arguments are the same for
  // each call, so the tests can expect fixed values such as phone 4133334444. Returns the
  // participant's key, or 0 when nothing could be found or stored.
  static int Localiza(const std::string& documento, const std::string& nome, int municipio = 3550308) {
    return TFuncoesModuloParticipante::LocalizaOuInsereParticipante(
        documento, "ISENTO", nome, "Fantasia", "4133334444", "Rua A", "10", "Centro", "Sala 1", municipio,
        "01001-000", "a@b.com.br");
  }
  // The column name is pasted into the SQL, so pass only literals from the tests; the key is
  // bound. The cast to text lets one helper read dates, numbers and strings alike. A missing row
  // and a null column both give "<null>", and the row count is tested first so that field(0, 0) is
  // not read from an empty result.
  std::string Coluna(const std::string& coluna, int codigo) {
    const auto r = conn().Execute("select " + coluna + "::text from participante where codparticipante = :c",
                                  {{"c", codigo}});
    return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string("<null>") : r.field(0, 0).AsText();
  }
  std::int64_t Clientes() { return Contagem("select count(*) from cliente"); }
};

// One participant is stored first, then the table of cases runs against it in order, and later
// cases rely on rows that earlier ones made. Each case compares the row count before and after, so
// a duplicate insert shows even when the returned key looks right.
TEST_F(Participante, FindOrCreateForTheImport) {
  const int guardado = Localiza("11.222.333/0001-81", "Guardado Ltda");
  ASSERT_GT(guardado, 0);
  // The import passes the municipality's code, but the row must hold the city's own key, so
  // 3550308 is translated through cidade before the comparison.
  EXPECT_EQ(Coluna("codcidade", guardado),
            std::to_string(Contagem("select codcidade from cidade where codigomunicipio = 3550308")));
  EXPECT_EQ(Coluna("telefone1", guardado), "4133334444");
  // Compared with the server's current_date rather than this machine's clock, so a different time
  // zone here does not matter.
  EXPECT_EQ(Coluna("datacadastro", guardado), conn().ExecuteRaw("select current_date::text").field(0, 0).AsText());
  // One character more than the name column holds; the "(60)" looked for in the log further down
  // comes from this case.
  const std::string nome61(61, 'n');
  struct Caso {
    const char* oque;
    std::string documento, nome;
    int municipio;
    bool novo;  // a row was made (else: the stored one or none)
    // Two more values are used: 0 means the insert failed and no key came back, and -2 means the
    // key remembered in alfa.
    int esperado;  // -1: any new key
  };
  // Keep the alphanumeric CNPJ as the first case with -1: the loop remembers the first new key as
  // alfa, and the -2 case after it must find that same row although its punctuation and letter
  // case differ.
  const Caso casos[] = {
      {"stored document given bare", "11222333000181", "Outro Nome", 3550308, false, guardado},
      {"alphanumeric CNPJ, lower case, bare", "12abc34501de35", "Alfa", 4106902, true, -1},
      {"the same alphanumeric CNPJ again", "12.ABC.345/01DE-35", "Alfa de Novo", 4106902, false, -2},
      {"unknown municipality", "111.444.777-35", "Sem Município", 9999999, true, -1},
      {"a 61-character name", "52998224725", nome61, 3550308, false, 0},
      {"quotes and SQL in the name", "39053344705", "O'Brien'); drop table participante; --", 3550308, true, -1},
  };
  int alfa = 0;
  for (const auto& c : casos) {
    const auto antes = Contagem("select count(*) from participante");
    const int r = Localiza(c.documento, c.nome, c.municipio);
    EXPECT_EQ(Contagem("select count(*) from participante"), antes + (c.novo ? 1 : 0)) << c.oque;
    if (c.esperado >= 0) {
      EXPECT_EQ(r, c.esperado) << c.oque;
    } else if (c.esperado == -1) {
      EXPECT_GT(r, 0) << c.oque;
      // Only the first new key is kept; the later -1 cases leave alfa alone.
      if (alfa == 0) alfa = r;
    } else {
      EXPECT_EQ(r, alfa) << c.oque;
    }
    // Reading the name back also shows that the quotes and the SQL text were stored as plain
    // characters.
    if (c.novo) {
      EXPECT_EQ(Coluna("razaossocialnome", r), c.nome) << c.oque;
    }
  }
  EXPECT_EQ(Coluna("razaossocialnome", guardado), "Guardado Ltda") << "the stored participant is not changed";
  // The document came in as 12abc34501de35, so both the punctuation and the capitals were added on
  // the way to the table.
  EXPECT_EQ(Coluna("cnpjcpf", alfa), "12.ABC.345/01DE-35") << "stored in its mask";

  // Unknown municipality: kept without a city, and the CT-e's entity read still finds it.
  const int semCidade = static_cast<int>(Contagem("select codparticipante from participante where cnpjcpf = '111.444.777-35'"));
  EXPECT_EQ(Coluna("codcidade", semCidade), "<null>");
  // The entity reads use a connection that is set statically, so the fixture's connection is lent
  // for these two reads and taken back to null straight after.
  vx::TConexaoDAO::Define(&conn());
  EXPECT_EQ(vx::TController_Participante::Get(semCidade)->Codparticipante, semCidade);
  EXPECT_EQ(vx::TController_Participante::Get(guardado)->Codparticipante, guardado);
  vx::TConexaoDAO::Define(nullptr);
  vx::TvxPoolQuery::DescartarConexao(conn());

  // The failure was written to the log, and nothing was shown.
  const std::string log = programa.LerLog();
  EXPECT_NE(log.find("LocalizaOuInsereParticipante"), std::string::npos) << log;
  EXPECT_NE(log.find("Participante"), std::string::npos);
  EXPECT_NE(log.find("(60)"), std::string::npos) << "the cause: the column's size";
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << Mensagem();
  EXPECT_EQ(Contagem("select count(*) from historicoregistro"), 0) << "no audit entry for the import's participants";
}

// The failure is made by renaming the table away: the connection still works, but the statements
// on participante fail. The table gets its name back before the checks.
TEST_F(Participante, FindOrCreateWithoutADatabaseGivesZeroAndALogLine) {
  conn().ExecuteRaw("alter table participante rename to participante_fora");
  const int r = Localiza("11.222.333/0001-81", "Sem Tabela");
  conn().ExecuteRaw("alter table participante_fora rename to participante");
  EXPECT_EQ(r, 0);
  EXPECT_NE(programa.LerLog().find("LocalizaOuInsereParticipante"), std::string::npos);
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << Mensagem();
}

// The first copy finds no client and asks nothing. The cases after it each meet that client by
// name or by document, which decides the question that is shown.
TEST_F(Participante, CopyIntoClientsAsksOnNameThenDocument) {
  const int p = Localiza("11.222.333/0001-81", "Transportes D'Ávila");
  // The import's call does not fill these columns. The second phone differs from the first, so the
  // check on telefone can tell which of the two was copied.
  conn().Execute("update participante set contato = 'Ana', telefone2 = '1', inscricaomuunicipal = '123' "
                 "where codparticipante = :c", {{"c", p}});
  TFuncoesModuloParticipante::TransformaremCliente(p, "Transportes D'Ávila", "11.222.333/0001-81");
  EXPECT_EQ(Mensagem(), "Participante Exportado Com Sucesso!");
  const auto c = conn().Execute(
      "select razaosocialnome, contato, telefone, inscricaomunicipal, cnpjcpf, codparticipantecte, cep, codcidade, "
      "datacadastro::text from cliente");
  ASSERT_EQ(c.rowCount(), 1);
  EXPECT_EQ(c.field(0, 0).AsText(), "Transportes D'Ávila");
  EXPECT_EQ(c.field(0, 1).AsText(), "Ana");
  EXPECT_EQ(c.field(0, 2).AsText(), "4133334444") << "the first phone";
  EXPECT_EQ(c.field(0, 3).AsText(), "123");
  EXPECT_EQ(c.field(0, 4).AsText(), "11.222.333/0001-81");
  EXPECT_EQ(c.field(0, 5).AsInt64(), p);
  EXPECT_EQ(c.field(0, 6).AsText(), "01001-000");
  EXPECT_EQ(c.field(0, 8).AsText(), Coluna("datacadastro", p));

  struct Caso {
    const char* oque;
    std::string nome, documento;
    bool resposta;
    const char* pergunta;  // nullptr: none asked
    int clientes;
  };
  // The first case matches the stored client by name alone and the second by document alone, so
  // each reaches a different question. Only the last answers yes, which takes the clients from 1
  // to 2.
  const Caso casos[] = {
      {"same name, no", "Transportes D'Ávila", "00.000.000/0000-00", false,
       "Já existe um Cliente com a mesma Razão Social / Nome, Deseja Exportar mesmo assim?", 1},
      {"same document under another name, no", "Outro Nome", "11.222.333/0001-81", false,
       "Já existe um Cliente com o mesmo CNPJ / CPF, Deseja Exportar mesmo assim?", 1},
      {"same document, yes", "Outro Nome", "11.222.333/0001-81", true,
       "Já existe um Cliente com o mesmo CNPJ / CPF, Deseja Exportar mesmo assim?", 2},
  };
  for (const auto& k : casos) {
    programa.alerta.Limpar();
    // The answer must be set before the call, because the question is asked inside it.
    programa.alerta.Responder(k.resposta);
    TFuncoesModuloParticipante::TransformaremCliente(p, k.nome, k.documento);
    const auto m = programa.alerta.Mensagens();
    // An assertion, since front() on an empty list is undefined.
    ASSERT_FALSE(m.empty()) << k.oque;
    EXPECT_EQ(m.front(), k.pergunta) << k.oque;
    // A yes gives two messages, the question and then the result; a no gives the question alone.
    EXPECT_EQ(m.size(), k.resposta ? 2u : 1u) << k.oque << ": no on the question ends without a message";
    EXPECT_EQ(Clientes(), k.clientes) << k.oque;
  }

  // The participant's client is the first copy alone; the copy asked for on
  // purpose is a client of its own.
  EXPECT_EQ(Contagem("select count(*) from cliente where codparticipantecte = " + std::to_string(p)), 1);
  // As a step of a CT-e's save, a participant that has its client (another
  // station made it a moment ago) gets no question and no copy.
  programa.alerta.Limpar();
  // Name and document both match clients here, so a call with the question switched on would ask.
  TFuncoesModuloParticipante::TransformaremCliente(p, "Transportes D'Ávila", "11.222.333/0001-81", false);
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << Mensagem();
  EXPECT_EQ(Clientes(), 2);

  // A participant deleted meanwhile: nothing is inserted, and no success is claimed.
  programa.alerta.Limpar();
  // Neither the name nor the document belongs to a client, so no question comes first and the
  // missing participant is the only thing reported.
  TFuncoesModuloParticipante::TransformaremCliente(p + 1000, "Ninguém", "999");
  EXPECT_EQ(Mensagem(), "Participante Não Encontrado, Nada Foi Exportado!");
  EXPECT_EQ(Clientes(), 2);
}

TEST_F(Participante, ListPopupCopiesTheCurrentRowIntoClients) {
  const int a = Localiza("11.222.333/0001-81", "Primeiro");
  const int b = Localiza("111.444.777-35", "Segundo");
  // Queued before ChamaLista, which opens the window the action works on; the action must also
  // close that window at its end.
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<app::forms::TFListaRegistro&>(w);
    ASSERT_EQ(f.AcoesExtras.size(), 1);
    EXPECT_EQ(f.AcoesExtras[0]->text(), "Tranformar Em Cliente");
    auto* dados = f.DSLista->DataSet();
    EXPECT_EQ(dados->FieldByName("codcidade").visible(), false) << "the city key is hidden in grids";
    EXPECT_EQ(dados->FieldByName("cnpjcpf").displayLabel(), "CNPJ / CPF");
    EXPECT_EQ(dados->FieldByName("nomecidade").AsString(), "São Paulo");
    // Moves the list to the second participant, so a copy that took the wrong row would store a's
    // key instead of b's.
    ASSERT_TRUE(dados->Locate("codparticipante", {db::Value(static_cast<std::int64_t>(b))}));
    Foto(f, "participante-lista");
    f.AcoesExtras[0]->trigger();
    f.ui().BtnSair->click();
  });
  TFuncoesModuloParticipante::ChamaLista();
  EXPECT_EQ(Mensagem(), "Participante Exportado Com Sucesso!");
  // With a single client in the table this reads the stored key itself, not a count.
  EXPECT_EQ(Contagem("select codparticipantecte from cliente"), b);
  (void)a;
}

TEST_F(Participante, LookupOffersParticipantsByName) {
  (void)Localiza("11.222.333/0001-81", "Zeta Cargas");
  (void)Localiza("111.444.777-35", "Alfa Fretes");
  (void)Localiza("52998224725", "Ômega 50% Ltda");
  ComboDeOutroCadastro outro("codremetente");
  // The names were stored out of order, Zeta first, so finding Alfa at index 0 shows that the
  // lookup sorts them.
  TFuncoesModuloParticipante::Lista(outro.combo);
  ASSERT_EQ(outro.combo.count(), 3);
  EXPECT_EQ(outro.combo.itemText(0), "Alfa Fretes");
  EXPECT_TRUE(outro.combo.isEnabled());
}

}  // namespace
