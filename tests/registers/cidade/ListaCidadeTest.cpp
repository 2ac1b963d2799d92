// The city register's list, delete, searches, lookup, history and the city of
// an IBGE code, over the program's own schema with its municipalities.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QLabel>
#include <algorithm>

#include "../RegistroTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFHistoricoPadrao.h"
#include "app/forms/TFListaRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TModeloDataSet.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/dataset/Query.h"
#include "platform/db/Catalogue.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFHistoricoPadrao.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

namespace db = platform::db;
namespace ds = platform::dataset;
using app::forms::TFCadastroRegistro;
using app::forms::TFHistoricoPadrao;
using app::forms::TFListaRegistro;
using app::forms::TFPesquisaRegistro;
using app::kit::TDBLookupComboBoxC;
using registers::TFuncoesModuloCidade;
using namespace registrostest;

// Each test queues in acoes what to do in a window, then makes the TFuncoesModuloCidade call that
// opens it. The queued function gets that window and must close it, since the call returns its
// result only afterwards. janelas keeps the names of the windows in the order they opened, and
// programa.alerta gives the queued answers to questions and records the messages. Because a window
// can open another, a queued function may itself queue the next one just before the click that
// needs it.
class ListaCidade : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    Conduzir(TFuncoesModuloCidade::CriarDM());
  }
  // The state is part of the search because names repeat between states, as "Bom Jesus" does in
  // five of them. The city must exist: row 0 is read without checking that there is one.
  std::int64_t Chave(const std::string& nome, const std::string& uf) {
    return conn().Execute("select codcidade from cidade where nomecidade = :n and uf = :u", {{"n", nome}, {"u", uf}})
        .field(0, 0)
        .AsInt64();
  }
  // A simple search in the search form: sorted by the name's column, the text typed.
  static void PesquisarNome(TFPesquisaRegistro& f, const QString& texto) {
    // The sorted column is the one the simple search looks in, so sorting comes before typing.
    // Clearing the box lets a test search several times in one window without the texts running
    // together.
    OrdenarAscendente(*f.ui().DGLista, "nomecidade");
    f.ui().edtPesquisaSimples->clear();
    Teclar(*f.ui().edtPesquisaSimples, texto);
  }
};

TEST_F(ListaCidade, EmptyListHasNothingToChangeOrDelete) {
  // Emptied before the list opens, so that neither button has a current row to work on.
  conn().ExecuteRaw("delete from cidade");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFListaRegistro&>(w);
    f.ui().BtnAlterar->click();
    EXPECT_EQ(Mensagem(), "Não Existe Informação A Ser Alterada!");
    f.ui().BtnApagar->click();
    EXPECT_EQ(Mensagem(), "Não Existe Informação A Ser Excluída!");
    // Closes the list; ChamaLista would not return otherwise.
    f.ui().BtnSair->click();
  });
  TFuncoesModuloCidade::ChamaLista();
  EXPECT_EQ(janelas, std::vector<std::string>{"FListaCidade"}) << "no edit form opened";
}

TEST_F(ListaCidade, ListDeletesWithItsAuditEntryAndNeverGivesTheKeyAgain) {
  // Read before the delete, which lowers max(codcidade). The checks below count from this key: the
  // list falls back to ultima - 1, and the next new city gets ultima + 1.
  const std::int64_t ultima = Contagem("select max(codcidade) from cidade");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFListaRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Lista Cidade");
    EXPECT_EQ(f.Painel(2).text(), "Registros : 5570");
    auto* dados = f.DSLista->DataSet();
    EXPECT_EQ(dados->FieldByName("exterior").DisplayText(), "Não");
    EXPECT_EQ(dados->FieldByName("codigomunicipio").displayLabel(), "Código IBGE");
    Foto(f, "cidade-lista");
    // With the rows in key order, Last() stands on the highest key, ultima, whatever sort the list
    // opened with.
    OrdenarAscendente(*f.ui().DGLista, "codcidade");
    dados->Last();
    // The answer must be waiting before the click, because the question is asked and answered
    // inside it.
    programa.alerta.Responder(false);
    f.ui().BtnApagar->click();
    EXPECT_EQ(Mensagem(), "Deseja Excluir O Registro Selecionado?");
    EXPECT_EQ(dados->RecordCount(), 5570) << "answering no deletes nothing";
    programa.alerta.Responder(true);
    f.ui().BtnApagar->click();
    EXPECT_EQ(dados->RecordCount(), 5569);
    EXPECT_EQ(dados->FieldByName("codcidade").AsInteger(), ultima - 1) << "the list stands on the row before";
    // The next new city takes a new key, never the deleted one.
    acoes.push_front([&](QWidget& cadastro) {
      // Taking max + 1 after the delete would give ultima again, and with it the deleted city's
      // history. The expected ultima + 1 shows that the key comes from elsewhere.
      EXPECT_EQ(Filho<app::kit::TDBEditC>(cadastro, "edCodigo").text().toLongLong(), ultima + 1);
      static_cast<TFCadastroRegistro&>(cadastro).ui().BtnCancelar->click();
    });
    f.ui().BtnNovo->click();
    f.ui().BtnSair->click();
  });
  TFuncoesModuloCidade::ChamaLista();
  EXPECT_EQ(Contagem("select count(*) from cidade where codcidade = " + std::to_string(ultima)), 0);
  // One entry in all: the refused delete and the cancelled new city leave nothing in the history.
  ASSERT_EQ(Historico(), std::vector<std::string>{"Exclusão"});
  const std::string texto = Historico("informacoes")[0];
  EXPECT_NE(texto.find("********** REGISTRO EXCLUÍDO **********"), std::string::npos);
  // The audit text keeps the deleted values, one field to a pair of lines parted by CR LF.
  // Brasília is the name on the highest key.
  EXPECT_NE(texto.find("Campo..: Cidade\r\n.......: Brasília"), std::string::npos) << texto;
  EXPECT_EQ(Historico("codregistro"), std::vector<std::string>{std::to_string(ultima)});
}

TEST_F(ListaCidade, DeleteTheDatabaseRefusesLeavesRowAndAuditAsTheyWere) {
  const std::int64_t curitiba = Chave("Curitiba", "PR");
  // A trigger that raises an exception makes the server itself refuse the delete, after the user
  // has already said yes.
  conn().ExecuteRaw("create function fx_recusa() returns trigger language plpgsql as "
                    "$$ begin raise exception 'recusado'; end $$");
  conn().ExecuteRaw("create trigger fx_recusa before delete on cidade for each row execute function fx_recusa()");
  auto& lista = TFuncoesModuloCidade::CriarDM().QLista();
  lista.Open();
  ASSERT_TRUE(lista.Locate("codcidade", {db::Value(curitiba)}));
  // The messages are compared as a whole list below, so earlier ones must go first.
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  EXPECT_FALSE(TFuncoesModuloCidade::Excluir(&lista));
  // The trigger goes before its function: PostgreSQL does not drop a function that a trigger still
  // depends on.
  conn().ExecuteRaw("drop trigger fx_recusa on cidade");
  conn().ExecuteRaw("drop function fx_recusa()");
  EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"Deseja Excluir O Registro Selecionado?",
                                                                   "Não Foi Possível Excluir o Registro Selecionado!"}))
      << "the server's words are not shown besides";
  EXPECT_EQ(Contagem("select count(*) from cidade where codcidade = " + std::to_string(curitiba)), 1);
  EXPECT_TRUE(Historico().empty()) << "no audit entry for a delete that did not happen";
  // The server's error goes to the log under the name of the function that met it, while the user
  // sees just the general message.
  EXPECT_NE(programa.LerLog().find("Função      : Excluir"), std::string::npos);
  EXPECT_EQ(lista.FieldByName("codcidade").AsInteger(), curitiba);
}

TEST_F(ListaCidade, HistoryShowsTheChangesAndExcluidoForADeletedCity) {
  auto& lista = TFuncoesModuloCidade::CriarDM().QLista();
  // Key order makes Last() the highest key. After the delete the list stands on the row before it,
  // and that neighbour is the one Alterar edits, so the history gets entries for two different
  // cities.
  lista.SetSort("codcidade");
  lista.Open();
  lista.Last();
  const std::int64_t apagada = lista.FieldByName("codcidade").AsInteger();
  programa.alerta.Responder(true);
  ASSERT_TRUE(TFuncoesModuloCidade::Excluir(&lista));
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFCadastroRegistro&>(w);
    Digitar(Filho<app::kit::TDBEditC>(f, "edNome"), "Goiânia Nova");
    f.ui().BtnConfirmar->click();
  });
  ASSERT_TRUE(TFuncoesModuloCidade::Alterar(&lista));
  const std::int64_t alterada = lista.FieldByName("codcidade").AsInteger();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFHistoricoPadrao&>(w);
    EXPECT_EQ(f.windowTitle(), "Histórico Cidade");
    // The query behind the window's grid, read directly. The click on rbRegistroTodos below
    // changes its rows from the selected city's one entry to both.
    auto& q = TFuncoesModuloCidade::CriarDM().QHistorico();
    ASSERT_EQ(q.RecordCount(), 1) << "the selected city's entries";
    EXPECT_EQ(q.FieldByName("tipoalteracao").AsString(), "Alteração");
    EXPECT_EQ(q.FieldByName("descricao").AsString(), std::to_string(alterada));
    f.ui().rbRegistroTodos->click();
    ASSERT_EQ(q.RecordCount(), 2);
    ASSERT_TRUE(q.Locate("codregistro", {db::Value(apagada)}));
    // The description is looked up from the register: a city that still exists shows its key, as
    // above, and one that is gone shows this word in its place.
    EXPECT_EQ(q.FieldByName("descricao").AsString(), "Excluído");
    EXPECT_EQ(q.FieldByName("tipoalteracao").AsString(), "Exclusão");
    Foto(f, "cidade-historico");
    f.done(QDialog::Rejected);
  });
  TFuncoesModuloCidade::ChamaHistorico(&lista);
  // The last name is compared because Alterar already opened an edit window in this test.
  EXPECT_EQ(janelas.back(), "FHistoricoCidade");
}

TEST_F(ListaCidade, SearchFromTheListMovesItToTheChosenCity) {
  auto& lista = TFuncoesModuloCidade::CriarDM().QLista();
  lista.Open();
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    EXPECT_EQ(f.windowTitle(), "Pesquisa Cidade");
    EXPECT_EQ(f.size(), QSize(917, 482));
    PesquisarNome(f, "londrina");
    auto* dados = f.DSPesquisa->DataSet();
    ASSERT_EQ(dados->RecordCount(), 2) << "Londrina and Nova Londrina";
    // The search finds the text anywhere in the name and in any case, so "londrina" brings two
    // rows. The exact one is made current before Enter, which in the grid chooses the current row.
    ASSERT_TRUE(dados->Locate("nomecidade", {db::Value(std::string("Londrina"))}));
    Foto(f, "cidade-pesquisa");
    QTest::keyClick(f.ui().DGLista, Qt::Key_Return);
  });
  EXPECT_EQ(TFuncoesModuloCidade::Pesquisa(&lista), Chave("Londrina", "PR"));
  // Besides returning the key, the search moves the list it was given to the chosen row.
  EXPECT_EQ(lista.FieldByName("nomecidade").AsString(), "Londrina");

  // "Novo" and "Alterar" of the search form open the edit form over its rows.
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    PesquisarNome(f, "Maringá");
    // Queued just before the click that opens the edit window. That window must close again before
    // the search form takes the next click.
    acoes.push_back([&](QWidget& cadastro) {
      EXPECT_EQ(Filho<app::kit::TDBEditC>(cadastro, "edNome").text(), "Maringá");
      static_cast<TFCadastroRegistro&>(cadastro).ui().BtnSair->click();
    });
    f.ui().BtnAlterar->click();
    acoes.push_back([&](QWidget& cadastro) {
      EXPECT_EQ(Filho<app::kit::TDBEditC>(cadastro, "edNome").text(), "");
      static_cast<TFCadastroRegistro&>(cadastro).ui().BtnCancelar->click();
    });
    f.ui().BtnNovo->click();
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  EXPECT_EQ(TFuncoesModuloCidade::Pesquisa(&lista), 0) << "Esc chooses nothing";
  // Four windows over both searches: the first search, the second, then the edit forms of
  // "Alterar" and "Novo" opened from it.
  EXPECT_EQ(janelas, (std::vector<std::string>{"FPesquisaCidade", "FPesquisaCidade", "FCadastroCidade",
                                               "FCadastroCidade"}));
}

// What a clerk types, then Enter in the search, is what
// is chosen: the first match in the list's order, whichever row was current
// before, accents typed or not; a window never sorted searches the city's name.
TEST_F(ListaCidade, TypedCityIsTheFirstMatchInTheListsOrder) {
  struct Caso {
    const char* texto;
    bool porTitulo;  // the list sorted by a click on the title "Cidade" first
    const char *nome, *uf;
  };
  // A text can be contained in several names, and the expected row is the first in list order.
  // "São Paulo" is also part of "São Paulo do Potengi", but the shorter name sorts first; adding "
  // do" leaves the longer one.
  const Caso casos[] = {
      {"São Paulo", true, "São Paulo", "SP"},
      {"Sao Paulo", true, "São Paulo", "SP"},
      {"são paulo", false, "São Paulo", "SP"},
      {"SAO PAULO", false, "São Paulo", "SP"},
      {"São Paulo do", true, "São Paulo do Potengi", "RN"},
      {"são", true, "Águas de São Pedro", "SP"},  // contained in 367 names; the first by name
  };
  for (const auto& c : casos) {
    // Each window opens as never used: no saved sort.
    conn().ExecuteRaw("delete from configuracaoformulariolistas");
    conn().ExecuteRaw("delete from configuracaoformulario");
    // The query belongs to the module and outlives the window, so the sort from a case with
    // porTitulo true would otherwise carry over into the cases that must start unsorted.
    TFuncoesModuloCidade::CriarDM().QPesquisa().SetSort("");
    std::string rotulo;
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFPesquisaRegistro&>(w);
      auto* grade = f.ui().DGLista;
      auto* dados = f.DSPesquisa->DataSet();
      if (c.porTitulo) grade->OrdenarPorTitulo(grade->ColunaDoCampo("nomecidade"));
      // The row current before the search is not among the matches.
      ASSERT_TRUE(dados->Locate("nomecidade", {db::Value(std::string("Zortéa"))}));
      // Copied while the window is open, for the check after Pesquisa has returned.
      rotulo = f.ui().lbPesquisaSimples->text().toStdString();
      Focar(*f.ui().edtPesquisaSimples);
      Teclar(*f.ui().edtPesquisaSimples, QString::fromUtf8(c.texto));
      if (std::string(c.texto) == "São Paulo") Foto(f, "cidade-pesquisa-sao-paulo");
      // One Enter in the search chooses the match.
      QTest::keyClick(f.ui().edtPesquisaSimples, Qt::Key_Return);
      EXPECT_FALSE(f.isVisible()) << c.texto << ": the search stayed open";
    });
    // The cast picks the overload that takes a list, as there is another for a combo. Null means
    // there is no list to move, and the key is just returned.
    EXPECT_EQ(TFuncoesModuloCidade::Pesquisa(static_cast<ds::DataSet*>(nullptr)), Chave(c.nome, c.uf)) << c.texto;
    EXPECT_EQ(rotulo, "Cidade") << c.texto << ": the column searched";
    EXPECT_TRUE(programa.alerta.Mensagens().empty()) << c.texto << ": " << Mensagem();
  }
}

// Enter on a search that matches nothing keeps the window, for the text to be
// corrected; the next Enter chooses.
TEST_F(ListaCidade, EnterOnASearchWithoutMatchesKeepsTheWindow) {
  bool ficou = false;
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    auto& busca = *f.ui().edtPesquisaSimples;
    PesquisarNome(f, "Cidade Que Não Existe");
    Focar(busca);
    QTest::keyClick(&busca, Qt::Key_Return);
    // Noted between the two Enters, because the window is closed by the time Pesquisa returns.
    ficou = f.isVisible();
    PesquisarNome(f, "Londrina");
    Focar(busca);
    QTest::keyClick(&busca, Qt::Key_Return);
  });
  EXPECT_EQ(TFuncoesModuloCidade::Pesquisa(static_cast<ds::DataSet*>(nullptr)), Chave("Londrina", "PR"));
  EXPECT_TRUE(ficou) << "Enter without a match closed the search";
}

TEST_F(ListaCidade, SearchMatchesWildcardsAndQuotesAsTyped) {
  // Two names that differ just where a wildcard would hide it: read as LIKE patterns, "50%" and
  // "x_y" would find both rows, and "%" or "_" alone every city.
  conn().ExecuteRaw("insert into cidade (nomecidade, uf, codigomunicipio) values "
                    "('Porto 50% x_y', 'SC', 4299999), ('Porto 500 xzy', 'SC', 4299998)");
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    auto* dados = f.DSPesquisa->DataSet();
    struct Caso {
      const char* texto;
      int linhas;
    };
    // "porto 50" is plain text found in both new names, whatever the case. The quote in "d'oeste"
    // and the one that would end an SQL string are searched for as characters; the last text
    // matches no name.
    for (const Caso& c : {Caso{"50%", 1}, Caso{"x_y", 1}, Caso{"%", 1}, Caso{"_", 1}, Caso{"porto 50", 2},
                          Caso{"d'oeste", 25}, Caso{"'; drop table cidade; --", 0}}) {
      PesquisarNome(f, QString::fromUtf8(c.texto));
      EXPECT_EQ(dados->RecordCount(), c.linhas) << c.texto;
    }
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  (void)TFuncoesModuloCidade::Pesquisa(static_cast<ds::DataSet*>(nullptr));
  // 5570 municipalities plus the two inserted: the table is still there with its rows after the
  // text that spells a drop.
  EXPECT_EQ(Contagem("select count(*) from cidade"), 5572);
}

// A form of another register with a city combo bound to its own field.
struct OutroCadastro {
  OutroCadastro() {
    dados.AddColumn("codcidade", db::FieldType::Integer);
    // One row with a null city, so that the combo has a current record to write its choice into.
    dados.AddRow({db::Value()});
    dados.Open();
    fonte.SetDataSet(&dados);
    combo.setDataField("codcidade");
    combo.SetDataSource(&fonte);
  }
  // The order of these members matters: they are destroyed in reverse, so the combo goes before
  // the source it points to, and the source before its dataset.
  ds::MemDataSet dados;
  app::kit::TDataSource fonte;
  TDBLookupComboBoxC combo;
};

TEST_F(ListaCidade, LookupListsNameAndStateAndItsSearchFillsTheCombo) {
  OutroCadastro outro;
  TFuncoesModuloCidade::Lista(outro.combo);
  auto& combo = outro.combo;
  ASSERT_EQ(combo.count(), 5570);
  EXPECT_TRUE(combo.isEnabled());
  const int bomJesus = combo.findText("Bom Jesus - PB");
  // findText gives -1 when the text is missing, and the loop below would then start from a wrong
  // index.
  ASSERT_GE(bomJesus, 0);
  std::vector<std::string> seguidos;
  for (int i = bomJesus; i < bomJesus + 5; ++i) seguidos.push_back(combo.itemText(i).toStdString());
  EXPECT_EQ(seguidos, (std::vector<std::string>{"Bom Jesus - PB", "Bom Jesus - PI", "Bom Jesus - RN",
                                                "Bom Jesus - RS", "Bom Jesus - SC"}))
      << "a name, then its states in order";

  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFPesquisaRegistro&>(w);
    // Typed up to the accented letter, which is enough to leave one row, so the confirm button has
    // a single city to take.
    PesquisarNome(f, "Foz do Igua");
    ASSERT_EQ(f.DSPesquisa->DataSet()->RecordCount(), 1);
    f.ui().BtnConfirma->click();
  });
  const std::int64_t foz = Chave("Foz do Iguaçu", "PR");
  EXPECT_EQ(TFuncoesModuloCidade::Pesquisa(combo), foz);
  EXPECT_EQ(combo.currentText(), "Foz do Iguaçu - PR");
  EXPECT_EQ(outro.dados.FieldByName("codcidade").AsInteger(), foz) << "the choice reached the form's field";

  // A field the form may not change: the combo is disabled and its search opens nothing.
  outro.dados.Post();
  // The row was posted first because the choice above had left it being edited. Lista is then
  // called again, as it is what reads the field's state and disables the combo.
  outro.dados.FieldByName("codcidade").setReadOnly(true);
  TFuncoesModuloCidade::Lista(combo);
  EXPECT_FALSE(combo.isEnabled());
  // Forgets the earlier search window, so that an empty list proves that this call opened none. No
  // action is queued for one either.
  janelas.clear();
  EXPECT_EQ(TFuncoesModuloCidade::Pesquisa(combo), 0);
  EXPECT_TRUE(janelas.empty());
}

// The city combos over the real municipalities list in the order a Brazilian
// reader expects: accented initials among their letters ("Água Boa" with the
// A's, "Óbidos" with the O's), whatever the database's own collation.
void EsperarOrdemBrasileira(const std::vector<std::string>& itens) {
  ASSERT_GE(itens.size(), 5570u) << "the municipalities the schema carries";
  // The initial without its accent, as an independent reading of the order.
  auto inicial = [](const std::string& s) {
    // Form D splits an accented letter into the letter and its mark, so the first character of
    // "Óbidos" is a plain O, compared here as "o".
    const QString base = QString::fromStdString(s).normalized(QString::NormalizationForm_D);
    return base.isEmpty() ? QChar() : base.at(0).toLower();
  };
  int voltas = 0;
  // Counts the places where the initial goes backwards. In byte order "Água Boa" would come after
  // the Z's, and that step from z to a would count 1; zero means the initials never fall.
  for (std::size_t i = 1; i < itens.size(); ++i) voltas += inicial(itens[i]) < inicial(itens[i - 1]) ? 1 : 0;
  EXPECT_EQ(voltas, 0) << "every initial once, from A to Z";
  auto vizinhos = [&](const std::string& nome) {
    const auto it = std::find(itens.begin(), itens.end(), nome);
    // A name that is missing or stands at either end gives an empty list, so the comparison fails
    // instead of reading outside the vector.
    if (it == itens.end() || it == itens.begin() || it + 1 == itens.end()) return std::vector<std::string>{};
    return std::vector<std::string>{*(it - 1), *it, *(it + 1)};
  };
  // Equal names are ordered by state, MG before MT, and then "Boa" comes before "Branca". The next
  // two checks cover an accented initial and an accent inside the name, with "Zé" between "Za" and
  // "Zo".
  EXPECT_EQ(vizinhos("Água Boa - MT"), (std::vector<std::string>{"Água Boa - MG", "Água Boa - MT", "Água Branca - AL"}));
  EXPECT_EQ(vizinhos("Óbidos - PA"), (std::vector<std::string>{"Nuporanga - SP", "Óbidos - PA", "Ocara - CE"}));
  EXPECT_EQ(vizinhos("Zé Doca - MA"), (std::vector<std::string>{"Zacarias - SP", "Zé Doca - MA", "Zortéa - SC"}));
  EXPECT_EQ(itens.back(), "Zortéa - SC");
}

// The city combo on a company database of its own, created with those
// options and brought to the program's schema (with its municipalities).
std::vector<std::string> CidadesNumaBase(const std::string& opcoes, testsupport::AlertaGravador& alerta,
                                         std::string& collation) {
  // Owns the database for the length of this function: created here and dropped in the destructor,
  // also when something below throws. The connection goes to "postgres" because a database cannot
  // be dropped from a session inside it.
  struct Base {
    explicit Base(const std::string& opcoes)
        : admin(platform::db::ConnectionParams::FromEnvironment().WithDatabase("postgres")) {
      // The process id keeps test runs going on at the same time apart. The drop that follows
      // removes what an interrupted run with the same id may have left.
      nome = "fxtest_ordem_" + std::to_string(::getpid());
      platform::db::Catalogue::DropDatabase(admin, nome);
      // template0 is the template that lets a new database have a locale or encoding different
      // from the cluster's.
      admin.ExecuteRaw("create database " + admin.QuoteIdentifier(nome) + " template template0 encoding 'UTF8' " +
                       opcoes);
    }
    ~Base() {
      // An exception leaving a destructor would end the test program, so a failed drop is let go.
      try {
        platform::db::Catalogue::DropDatabase(admin, nome);
      } catch (...) {
      }
    }
    platform::db::Connection admin;
    std::string nome;
  } base(opcoes);
  const auto parametros = platform::db::ConnectionParams::FromEnvironment().WithDatabase(base.nome);
  // The schema and its municipalities must be in place before the program connects and the combo
  // is filled.
  const auto r = app::TAtualizacaoBanco().AtualizaBanco(parametros, alerta);
  EXPECT_TRUE(r.concluido) << r.erro;
  app::TConexaoPrincipal::Instancia().Conectar(parametros);
  // An ICU database has its locale in daticulocale; for the others that column is null and
  // datcollate answers.
  collation = app::GetConn()
                  .ExecuteRaw("select coalesce(daticulocale, datcollate) from pg_database where datname = "
                              "current_database()")
                  .field(0, 0)
                  .AsText();
  OutroCadastro outro;
  TFuncoesModuloCidade::Lista(outro.combo);
  // Disconnected before base is destroyed at the end of the function, since PostgreSQL refuses to
  // drop a database that still has sessions. The combo keeps its items, so they can be read
  // afterwards.
  app::TConexaoPrincipal::Instancia().Desconectar();
  return ItensDe(outro.combo);
}

TEST_F(ListaCidade, LookupListsCitiesInBrazilianOrderOnTheClustersByteOrder) {
  std::string collation;
  // With no options the database takes the locale of template0. The collation is checked so that
  // the order is known to be tested on a database that would not give it by itself.
  const auto itens = CidadesNumaBase("", programa.alerta, collation);
  EXPECT_EQ(collation, "C.UTF-8") << "the test cluster's byte order, where the fault showed";
  EsperarOrdemBrasileira(itens);
}

// A company database created with the pt-BR ICU collation lists them the same.
TEST_F(ListaCidade, LookupListsCitiesInBrazilianOrderOnAPtBrDatabase) {
  std::string collation;
  // The options go unchanged to the end of the create database command. The collation read back
  // shows that they took effect before the same order is expected.
  const auto itens = CidadesNumaBase("locale_provider icu icu_locale 'pt-BR'", programa.alerta, collation);
  EXPECT_EQ(collation, "pt-BR");
  EsperarOrdemBrasileira(itens);
}

TEST_F(ListaCidade, CityOfAnIbgeCode) {
  // A second city with São Paulo's code, inserted later and so with a higher key, to show which of
  // the two is answered.
  conn().ExecuteRaw("insert into cidade (nomecidade, uf, codigomunicipio) values ('São Paulo (repetida)', 'SP', 3550308)");
  struct Caso {
    int codigo;
    std::int64_t cidade;
  };
  // A code that no city has, zero and a negative number all answer 0, the same value an error
  // gives further down.
  for (const Caso& c : {Caso{3550308, Chave("São Paulo", "SP")}, Caso{5300108, Chave("Brasília", "DF")},
                        Caso{1234567, 0}, Caso{0, 0}, Caso{-1, 0}})
    EXPECT_EQ(TFuncoesModuloCidade::CodcidadeMunicipio(c.codigo), c.cidade) << c.codigo;
  EXPECT_LT(Chave("São Paulo", "SP"), Chave("São Paulo (repetida)", "SP")) << "the lowest key wins";
  // Renaming the table makes the query fail on the server without losing any rows; the last line
  // of the test gives the name back.
  conn().ExecuteRaw("alter table cidade rename to cidade_fora");
  EXPECT_EQ(TFuncoesModuloCidade::CodcidadeMunicipio(3550308), 0) << "an error answers 0";
  EXPECT_NE(programa.LerLog().find("Função      : CodcidadeMunicipio"), std::string::npos);
  conn().ExecuteRaw("alter table cidade_fora rename to cidade");
}

}  // namespace
