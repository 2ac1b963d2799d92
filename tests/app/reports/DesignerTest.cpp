// The report designer and its routines under QTest against the test cluster: a new
// report from a list grid, cancel and save, the maker's reports, the "Totalizar" rule,
// moves of columns and sort keys, "Restaurar Campos", the filter prompt, the quick list
// and the registered commands of the base forms. Each window is saved as a PNG.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "DbTestSuite.h"
#include "FerramentasPdf.h"
#include "ShellTestSupport.h"
#include "app/reports/PalavrasQt.h"
#include "app/forms/TComandosFormulario.h"
#include "app/forms/TFListaPadrao.h"
#include "app/forms/TFPesquisaPadrao.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDataSource.h"
#include "app/reports/TDMRelatorio.h"
#include "app/reports/TFCadastroCampoCalculado.h"
#include "app/reports/TFCadastroFiltro.h"
#include "app/reports/TFCadastroOrdenacaoRelatorio.h"
#include "app/reports/TFCadastroRelatorio.h"
#include "app/reports/TFFiltroRelatorio.h"
#include "app/reports/TFSelecionaOrientacao.h"
#include "app/reports/TFuncoesRelatorio.h"
#include "app/reports/TListaRapida.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/reports/TFListaRelatorio.h"
#include "app/reports/TFPesquisaRelatorio.h"
#include "platform/dataset/Query.h"
#include "platform/report/TSaidaRelatorio.h"
#include "ui_PainelCadastroRelatorio.h"
#include "ui_PainelCadastroCampoCalculado.h"
#include "ui_PainelCadastroFiltro.h"
#include "ui_PainelCadastroOrdenacaoRelatorio.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFFiltroRelatorio.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace ds = platform::dataset;
namespace db = platform::db;
using namespace app::reports;

namespace {

// A void function because ASSERT_TRUE returns from the function it stands in. When saving fails,
// only Foto stops: the case is marked failed and its caller runs on. mkpath also succeeds when the
// folder already exists, and a second picture under the same name replaces the first.
void Foto(QWidget& w, const std::string& nome) {
  const std::string pasta = std::string(FX_TEST_TMP) + "/janelas-relatorio";
  QDir().mkpath(QString::fromStdString(pasta));
  ASSERT_TRUE(w.grab().save(QString::fromStdString(pasta + "/" + nome + ".png")));
}

// Fixture shared by the cases: a two-row table, an open list query over it, the grid description
// that points at that query, and the report data module. The cases act through the module or the
// windows and then check the stored rows with SQL of their own.
class Designer : public testsupport::DbTestSuite {
 protected:
  // The schema, once per suite: each case gets a copy.
  void PrepararBanco() override {
    // AtualizaBanco builds the tables the cases use. If it doesn't finish, the assertion prints
    // its error text.
    app::TAtualizacaoBanco a;
    const auto r = a.AtualizaBanco(database().params(), programa.alerta);
    ASSERT_TRUE(r.concluido) << r.erro;
  }
  void SetUp() override {
    // The base set-up comes first because everything below uses conn(), and AppQt precedes the
    // cases because Qt widgets can't be built without an application object.
    DbTestSuite::SetUp();
    fxtest::AppQt();
    // Ana is active and Bruno is not. The list query keeps only active rows, so Bruno's name in
    // any output means that something read the table instead of the grid's rows.
    conn().ExecuteRaw(
        "drop table if exists amostra; create table amostra (codigo serial primary key, nome varchar(60), "
        "quantidade integer, valor double precision, data date, ativo boolean);"
        "insert into amostra (nome, quantidade, valor, data, ativo) values ('Ana', 1, 1234.5, '2024-08-15', true), "
        "('Bruno', 2, 20, '2024-08-16', false)");
    // The cases compare whole-table counts with 0, 1 or 6, so the report tables must start empty.
    conn().ExecuteRaw("delete from relatorio; delete from relatoriocampo; delete from relatoriofiltro; "
                      "delete from relatorioordenacao");
    lista = std::make_unique<ds::Query>(conn());
    lista->SetSQL("select codigo, nome, quantidade, valor, data, ativo from amostra where ativo order by codigo");
    // Only codigo, nome and valor get a label. A column without one is offered under its bare
    // field name, which is why later cases look for "quantidade" and not the grid title
    // "Quantidade". Currency(true) on valor leads to the "R$ 2 Casas Decimais" format in a new
    // report.
    lista->DeclareField("codigo", ds::FieldDeclaration().Label("Código"));
    lista->DeclareField("nome", ds::FieldDeclaration().Label("Nome"));
    lista->DeclareField("valor", ds::FieldDeclaration().Label("Valor").Currency(true));
    lista->Open();
    // The order here becomes posicao 0 to 5 in a new report. The false on codigo hides that
    // column, and the report takes it over with visivel false.
    grade.colunas = {{"codigo", "Código", 60, false}, {"nome", "Nome", 200}, {"quantidade", "Quantidade", 80},
                     {"valor", "Valor", 100}, {"data", "Data", 90}, {"ativo", "Ativo", 50}};
    // A plain pointer: the fixture keeps ownership, so lista has to stay alive while a window or
    // routine uses grade.
    grade.dados = lista.get();
    grade.sql = lista->SQL();
    dm = std::make_unique<TDMRelatorio>(conn());
  }
  void TearDown() override {
    // Both objects were built on conn(), so they go before the base class tears down.
    dm.reset();
    lista.reset();
    DbTestSuite::TearDown();
  }
  // Returns the stored columns of a report in posicao order, each as posicao, campo, visivel,
  // formato, alinhamento. It queries the table instead of TabCampo, so an edit that is still
  // pending in the dataset doesn't show. Booleans come back as "t" or "f".
  std::vector<std::vector<std::string>> Campos(int cod) {
    const auto r = conn().Execute(
        "select posicao, campo, visivel, formato, alinhamento from relatoriocampo where codrelatorio = :c order by posicao",
        {{"c", cod}});
    std::vector<std::vector<std::string>> v;
    for (int i = 0; i < r.rowCount(); ++i)
      v.push_back({r.field(i, 0).AsText(), r.field(i, 1).AsText(), r.field(i, 2).AsText(), r.field(i, 3).AsText(),
                   r.field(i, 4).AsText()});
    return v;
  }
  // Reads the first cell of the first row, so the statement must return at least one row. count(*)
  // does so even on an empty table.
  long long Conta(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsInt64(); }

  testsupport::ProgramaTemporario programa{"designer"};
  std::unique_ptr<ds::Query> lista;
  TGradeModulo grade;
  std::unique_ptr<TDMRelatorio> dm;
};

TEST_F(Designer, NewReportTakesTheGridColumnsAndCancelRemovesThem) {
  // PreparaNovo writes the column rows at once under the new key, while the report row stays
  // pending in TabRelatorio. The counts further down rest on this difference.
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  ASSERT_GT(cod, 0);
  const std::vector<std::vector<std::string>> esperado = {
      {"0", "codigo", "f", "Nenhuma", "Esquerda"},           {"1", "nome", "t", "Nenhuma", "Esquerda"},
      {"2", "quantidade", "t", "Nenhuma", "Esquerda"},       {"3", "valor", "t", "R$ 2 Casas Decimais", "Esquerda"},
      {"4", "data", "t", "Nenhuma", "Esquerda"},             {"5", "ativo", "t", "Nenhuma", "Esquerda"}};
  EXPECT_EQ(Campos(cod), esperado);
  EXPECT_EQ(dm->TabRelatorio.FieldByName("orientacao").AsString(), "Retrato");
  EXPECT_EQ(dm->TabRelatorio.FieldByName("tamanhofonte").AsInteger(), 10);
  EXPECT_TRUE(dm->TabRelatorio.FieldByName("zebrado").AsBoolean());
  EXPECT_EQ(Conta("select count(*) from relatorio"), 0) << "the report row waits for Confirmar";

  TFCadastroRelatorio f(*dm, grade);
  f.show();
  f.FormShow();
  // The window has to be on screen before visibility is checked and the picture is taken.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_EQ(f.windowTitle(), "Cadastro Relatório");
  EXPECT_EQ(f.painel().PageControl->currentIndex(), 0);
  EXPECT_FALSE(f.ui().BtnPrimeiro->isVisible());
  Foto(f, "cadastro-relatorio");
  // Cancelling has two things to undo: the column rows that are already stored and the report row
  // that is still pending.
  f.ui().BtnCancelar->click();
  EXPECT_EQ(Conta("select count(*) from relatoriocampo"), 0);
  EXPECT_EQ(Conta("select count(*) from relatorio"), 0);
  // A cancelled report's key is not handed out again.
  const int outro = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  // Both tables are empty here, so a key worked out as the highest stored one plus one would start
  // over and could not be greater than cod.
  EXPECT_GT(outro, cod);
}

TEST_F(Designer, ConfirmSavesTheReportWithItsAuditEntry) {
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  TFCadastroRelatorio f(*dm, grade);
  f.show();
  f.FormShow();
  // The name goes straight into the dataset field, while orientation and stripes go through the
  // widgets. Confirmar has to save both kinds of change in the same row.
  dm->TabRelatorio.FieldByName("nomerelatorio").SetValue(db::Value("Lista de Amostras"));
  f.painel().RbPaisagem->setChecked(true);
  f.painel().CbZebrado->setChecked(false);
  f.ui().BtnConfirmar->click();
  const auto r = conn().Execute("select nomerelatorio, orientacao, zebrado, modulo from relatorio where codrelatorio = :c",
                                {{"c", cod}});
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsText(), "Lista de Amostras");
  EXPECT_EQ(r.field(0, 1).AsText(), "Paisagem");
  EXPECT_FALSE(r.field(0, 2).AsBool());
  EXPECT_EQ(r.field(0, 3).AsText(), "Amostra");
  // Exactly one entry, for the report itself. The count can be absolute because each case works on
  // its own copy of the database.
  EXPECT_EQ(Conta("select count(*) from historicoregistro where tabelabanco = 'relatorio'"), 1);
}

TEST_F(Designer, MakersReportsCanBeNeitherEditedNorDeleted) {
  // Inserted directly with numerorelatorio 1, which the designer cases never set themselves. Both
  // the edit and the delete call must refuse this row.
  conn().ExecuteRaw("insert into relatorio (nomerelatorio, modulo, numerorelatorio) values ('Do Fabricante', 'Amostra', 1)");
  dm->QListaRelatorio.Params().Set("modulo", db::Value("Amostra"));
  dm->QListaRelatorio.Open();
  programa.alerta.Limpar();
  EXPECT_FALSE(TFuncoesRelatorio::PreparaAlterar(*dm, dm->QListaRelatorio));
  TFuncoesRelatorio::RelatorioExcluir(*dm, dm->QListaRelatorio);
  const auto m = programa.alerta.Mensagens();
  // One message for each of the two calls. A confirmation question from the delete would have made
  // it three.
  ASSERT_EQ(m.size(), 2u) << "no question before the refusal";
  // Only part of the text is checked, but the next check still requires both calls to give the
  // same message in full.
  EXPECT_NE(m[0].find("Relatório Elaborado Pela"), std::string::npos);
  EXPECT_EQ(m[0], m[1]);
  EXPECT_EQ(Conta("select count(*) from relatorio"), 1);
  // And an empty list.
  dm->QListaRelatorio.Close();
  // The parameter is changed while the query is closed. Reopening it for a module without reports
  // gives the empty list.
  dm->QListaRelatorio.Params().Set("modulo", db::Value("Outro"));
  dm->QListaRelatorio.Open();
  programa.alerta.Limpar();
  EXPECT_FALSE(TFuncoesRelatorio::PreparaAlterar(*dm, dm->QListaRelatorio));
  TFuncoesRelatorio::RelatorioExcluir(*dm, dm->QListaRelatorio);
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Não Existe Informação A Ser Alterada!", "Não Existe Informação A Ser Excluída!"}));
}

TEST_F(Designer, DeleteRemovesTheReportAndItsRowsTogether) {
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  dm->TabRelatorio.FieldByName("nomerelatorio").SetValue(db::Value("Apagar"));
  // Stores the pending report row. Without it the list query below would find nothing to delete.
  dm->TabRelatorio.ApplyUpdates();
  conn().Execute("insert into relatoriofiltro (codrelatorio, campo) values (:c, 'nome')", {{"c", cod}});
  conn().Execute("insert into relatorioordenacao (codrelatorio, campo, posicao) values (:c, 'nome', 0)", {{"c", cod}});
  dm->QListaRelatorio.Params().Set("modulo", db::Value("Amostra"));
  dm->QListaRelatorio.Open();
  // Sets the answer to the confirmation question in advance, since nobody is there to click.
  programa.alerta.Responder(true);
  TFuncoesRelatorio::RelatorioExcluir(*dm, dm->QListaRelatorio);
  for (const char* t : {"relatorio", "relatoriocampo", "relatoriofiltro", "relatorioordenacao"})
    EXPECT_EQ(Conta(std::string("select count(*) from ") + t), 0) << t;
  // The single entry belongs to the delete. ApplyUpdates called directly adds none, as the failing
  // delete in the last case confirms by expecting 0 after the same preparation.
  EXPECT_EQ(Conta("select count(*) from historicoregistro where tabelabanco = 'relatorio'"), 1);
  // The list was open during the delete, so the routine must also reload it.
  EXPECT_TRUE(dm->QListaRelatorio.IsEmpty());
}

TEST_F(Designer, TotalizarOnlyForFloatAndCalculatedColumns) {
  struct Caso {
    const char* tipo;
    bool habilitado;
  } casos[] = {{"TFloatField", true}, {"Calculado", true}, {"TIntegerField", false}, {"TStringField", false},
               {"TDateField", false}, {"TBooleanField", false}};
  // The rule is checked by type name first. "Calculado" is only covered here, because the sample
  // grid has no calculated column for the loop below to reach.
  for (const auto& c : casos) EXPECT_EQ(TDMRelatorio::PermiteTotalizar(c.tipo), c.habilitado) << c.tipo;

  TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  TFCadastroRelatorio f(*dm, grade);
  f.show();
  f.FormShow();
  // t is the module's own dataset, the one the designer is bound to. Moving its cursor must be
  // enough to switch the tick box and the format group, with no call to the form.
  for (auto& t = dm->TabCampo; !t.Eof(); t.Next()) {
    const std::string tipo = t.FieldByName("tipocampo").AsString();
    EXPECT_EQ(f.painel().CbTotalizar->isEnabled(), TDMRelatorio::PermiteTotalizar(tipo)) << tipo;
    EXPECT_EQ(f.painel().GrupoFormatacao->isEnabled(), TDMRelatorio::PermiteTotalizar(tipo)) << tipo;
  }
  // A click on a tick flips "visivel"; Confirmar writes the row.
  dm->TabCampo.Locate("campo", {db::Value("codigo")});
  f.painel().DGListaCampo->AlternarMarcador(0);
  EXPECT_TRUE(dm->TabCampo.FieldByName("visivel").AsBoolean());
  // The flipped value is only in the edited row until Post. The count after it reads the table.
  dm->TabCampo.Post();
  EXPECT_EQ(Conta("select count(*) from relatoriocampo where campo = 'codigo' and visivel"), 1);
  // Ticking "Totalizar" on the currency column writes it at once.
  dm->TabCampo.Locate("campo", {db::Value("valor")});
  f.painel().CbTotalizar->click();
  EXPECT_EQ(Conta("select count(*) from relatoriocampo where campo = 'valor' and totalizar"), 1);
  f.ui().BtnCancelar->click();
}

// Worked example of the move rule: a row goes to the next position number, up or down, and swaps
// with whichever row holds that number. If none does, only the moved row changes.
TEST_F(Designer, MovesStopAtTheEndsAndCrossAGapAlone) {
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  // Positions 0..5; the column at 4 goes, leaving a gap between 3 and 5.
  conn().Execute("delete from relatoriocampo where codrelatorio = :c and posicao = 4", {{"c", cod}});
  // The delete went past the dataset, so TabCampo has to reload before it can be used for moves.
  dm->TabCampo.Refresh();
  // Gives each stored column as name@position, such as "nome@0", so one comparison covers both
  // order and gaps.
  const auto posicoes = [&] {
    std::vector<std::string> v;
    for (const auto& c : Campos(cod)) v.push_back(c[1] + "@" + c[0]);
    return v;
  };
  // Mover works on the current row of the dataset, so the row is located first. With subir true
  // the row goes towards position 0.
  const auto mover = [&](const char* campo, bool subir) {
    EXPECT_TRUE(dm->TabCampo.Locate("campo", {db::Value(campo)}));
    return dm->Mover(dm->TabCampo, "relatoriocampo", "codrelatoriocampo", subir);
  };
  EXPECT_FALSE(mover("codigo", true)) << "first row moves no higher";
  EXPECT_FALSE(mover("ativo", false)) << "last row moves no lower";
  // nome goes from 1 to 0 and codigo from 0 to 1.
  EXPECT_TRUE(mover("nome", true));
  EXPECT_EQ(dm->TabCampo.FieldByName("campo").AsString(), "nome") << "the moved row stays current";
  EXPECT_TRUE(mover("valor", false));  // 3 -> 4 across the gap; ativo keeps 5
  EXPECT_EQ(posicoes(), (std::vector<std::string>{"nome@0", "codigo@1", "quantidade@2", "valor@4", "ativo@5"}));
  // ativo wants position 4, which valor now holds, so this time both rows change: ativo gets 4 and
  // valor gets 5.
  EXPECT_TRUE(mover("ativo", true));  // 5 and 4 swap
  EXPECT_EQ(posicoes(), (std::vector<std::string>{"nome@0", "codigo@1", "quantidade@2", "ativo@4", "valor@5"}));

  // Sort keys move the same way.
  conn().Execute("insert into relatorioordenacao (codrelatorio, campo, caption, posicao) values "
                 "(:c, 'nome', 'Nome', 0), (:c, 'data', 'Data', 1)",
                 {{"c", cod}});
  // The two sort keys were inserted by SQL, so the dataset must reload to see them. Last() then
  // stands on data at position 1, and the move up swaps it with nome at 0.
  dm->QListaOrdenacao.Refresh();
  dm->QListaOrdenacao.Last();
  EXPECT_TRUE(dm->Mover(dm->QListaOrdenacao, "relatorioordenacao", "codrelatorioordenacao", true));
  dm->QListaOrdenacao.First();
  EXPECT_EQ(dm->QListaOrdenacao.FieldByName("campo").AsString(), "data");
}

TEST_F(Designer, RestoreColumnsReloadsTheGridAfterAsking) {
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  TFCadastroRelatorio f(*dm, grade);
  f.show();
  f.FormShow();
  // Removes the unticked columns. Only codigo is hidden, so six rows become five.
  dm->ExcluirNaoMarcados(cod);
  // Overwrites the format of every remaining column, so a restored format can be told from one
  // that was left alone.
  conn().Execute("update relatoriocampo set formato = '4 Casas Decimais' where codrelatorio = :c", {{"c", cod}});
  programa.alerta.Responder(false);
  f.RestaurarCampos();
  EXPECT_EQ(Campos(cod).size(), 5u) << "answered no: nothing reloaded";
  programa.alerta.Responder(true);
  f.RestaurarCampos();
  EXPECT_EQ(Campos(cod).size(), 6u);
  // Row 3 is valor and item 3 is formato. The currency format is back, so the columns were
  // reloaded from the grid and not merely completed with the missing one.
  EXPECT_EQ(Campos(cod)[3][3], "R$ 2 Casas Decimais");
  // The open dataset must show the reloaded rows too, not just the table.
  EXPECT_EQ(dm->TabCampo.RecordCount(), 6);
  f.ui().BtnCancelar->click();
}

TEST_F(Designer, FilterPromptGrowsThenWidensAndOffersOperatorsByType) {
  // The tested heights fit 40 pixels for each further prompt: 129 for one, and 129 + 13 × 40 = 649
  // for fourteen. At fifteen the window becomes wider and lower instead.
  EXPECT_EQ(TFFiltroRelatorio::Tamanho(14), QSize(230, 649));
  EXPECT_EQ(TFFiltroRelatorio::Tamanho(15), QSize(255, 440));
  EXPECT_EQ(TFFiltroRelatorio::Tamanho(1), QSize(230, 129));
  // The vectors are compared in order, so these checks also fix the order in which the operators
  // are listed.
  EXPECT_EQ(TDMRelatorio::Operadores("TIntegerField"),
            (std::vector<std::string>{"Maior ou Igual", "Menor ou Igual", "Maior", "Menor", "Igual", "Diferente"}));
  EXPECT_EQ(TDMRelatorio::Operadores("TStringField"),
            (std::vector<std::string>{"Igual", "Diferente", "Contém", "Não Contém"}));
  EXPECT_EQ(TDMRelatorio::Operadores("TDateField"),
            (std::vector<std::string>{"Igual", "Menor ou Igual", "Menor", "Maior", "Maior ou Igual"}));

  // One filter of each kind. The fifth value is the default shown in the prompt; valor has none
  // and starts empty.
  const std::vector<TFiltroRelatorio> filtros = {{0, "Maior ou Igual", "quantidade", "Quantidade", "2", "TIntegerField"},
                                                 {0, "Menor", "valor", "Valor", "", "TFloatField"},
                                                 {0, "Contém", "nome", "Nome", "an", "TStringField"},
                                                 {0, "Igual", "data", "Data", "15/08/2024", "TDateField"}};
  TFFiltroRelatorio p(filtros);
  p.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
  EXPECT_EQ(p.windowTitle(), "Filtro Relatório");
  EXPECT_EQ(p.size(), TFFiltroRelatorio::Tamanho(4));
  // Direct children only, so a line edit nested inside another widget isn't counted. Exactly four
  // must remain, one for each filter, in the order of filtros.
  auto edicoes = p.ui().Conteudo->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(edicoes.size(), 4);
  // Integer: digits only; float: digits and ",".
  edicoes[0]->clear();
  QTest::keyClicks(edicoes[0], "1a2,3");
  EXPECT_EQ(edicoes[0]->text(), "123");
  QTest::keyClicks(edicoes[1], "4x,5");
  EXPECT_EQ(edicoes[1]->text(), "4,5");
  Foto(p, "filtro-relatorio");
  // The values come back in filter order. The text and date prompts were not touched and return
  // their defaults.
  EXPECT_EQ(p.Valores(), (std::vector<std::string>{"123", "4,5", "an", "15/08/2024"}));
  edicoes[3]->clear();
  EXPECT_EQ(p.Valores().back(), "") << "an emptied date adds no condition";
  p.ui().BtnConfirmar->click();
  EXPECT_TRUE(p.Confirmou);
}

TEST_F(Designer, QuickListPrintsTheGridWithTitleCurrencyAndFilterLine) {
  const std::string pasta = fxtest::PastaTeste("lista-rapida");
  // linha tells whether the "Filtro Aplicado:" line is expected: it appears when there is a search
  // text or a filter, and not when both are empty.
  struct Caso {
    std::string pesquisa, filtro;
    bool linha;
  } casos[] = {{"", "", false}, {"an", "", true}, {"", "nome Contém a", true}};
  int n = 0;
  for (const auto& c : casos) {
    auto r = TListaRapida::Montar(grade.colunas, *lista, QFont("Arial", 9), {"Amostra", "Empresa X", QDateTime::currentDateTime()},
                                  c.pesquisa, c.filtro, false);
    const std::string pdf = pasta + "/lista" + std::to_string(n++) + ".pdf";
    // The page is written to a PDF and read back as text, so the checks below see what is really
    // printed and not the report objects.
    platform::report::TSaidaRelatorio::GravarPdf(*r, pdf, {});
    const std::string t = fxtest::PdfTexto(pdf);
    EXPECT_NE(t.find("Relatório de Amostra"), std::string::npos);
    // 1234.5 in the table must print with a thousands point, a decimal comma and two places.
    EXPECT_NE(t.find("R$ 1.234,50"), std::string::npos) << t;
    EXPECT_EQ(t.find("Código"), std::string::npos) << "hidden grid column printed";
    EXPECT_EQ(t.find("Bruno"), std::string::npos) << "the grid's own rows only";
    // The left side is true when the line was found, so the same check covers both its presence
    // and its absence.
    EXPECT_EQ(t.find("Filtro Aplicado:") != std::string::npos, c.linha) << c.pesquisa << c.filtro;
  }
  TFSelecionaOrientacao o;
  o.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
  EXPECT_EQ(o.windowTitle(), "Orientação de Impressão");
  Foto(o, "seleciona-orientacao");
  // Found by object name. Landscape is reported as 1 in orientacao.
  o.findChild<QPushButton*>("BtnPaisagem")->click();
  EXPECT_EQ(o.orientacao, 1);
}

TEST_F(Designer, CommandsAppearOnceRegisteredAndPreviewOffersSavePdf) {
  // These hooks are static and outlive a case. Clearing them gives the unregistered state whatever
  // ran before.
  app::forms::TComandosFormulario::relatorio = nullptr;
  app::forms::TComandosFormulario::imprimir = nullptr;
  {
    app::forms::TFListaPadrao l;
    // isHidden and not isVisible: the form is never shown, so isVisible would be false even for a
    // button that is on offer.
    EXPECT_TRUE(l.ui().BtnRelatorio->isHidden());
    app::forms::TFPesquisaPadrao p;
    EXPECT_TRUE(p.ui().BtnImprimir->isHidden());
  }
  TFuncoesRelatorio::Registrar();
  // New forms are built after Registrar, because it is forms created from then on that are checked
  // for the buttons.
  app::forms::TFListaPadrao l;
  EXPECT_FALSE(l.ui().BtnRelatorio->isHidden());
  app::forms::TFPesquisaPadrao p;
  EXPECT_FALSE(p.ui().BtnImprimir->isHidden());

  // The preview of a report page, with its "Salvar PDF" action.
  auto r = TListaRapida::Montar(grade.colunas, *lista, QFont("Arial", 9), {"Amostra", "Empresa X", QDateTime::currentDateTime()},
                                "an", "", false);
  bool salvar = false;
  // Visualizar hands its window to this hook. The hook looks at the dialog and rejects it, which
  // lets the call below return without a user.
  TFuncoesRelatorio::aoMostrarJanela = [&](QWidget* w) {
    auto* d = qobject_cast<QPrintPreviewDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->resize(900, 700);
    // Lets Qt handle events for a moment, so the preview is drawn before the picture is taken.
    QTest::qWait(200);
    for (auto* a : d->findChildren<QAction*>())
      if (a->text() == "Salvar PDF") salvar = true;
    Foto(*d, "visualizacao");
    d->reject();
  };
  TFuncoesRelatorio::Visualizar(*r);
  // The hook holds a reference to the local salvar and must not stay set after this case.
  TFuncoesRelatorio::aoMostrarJanela = nullptr;
  EXPECT_TRUE(salvar);
  app::forms::TComandosFormulario::relatorio = nullptr;
  app::forms::TComandosFormulario::imprimir = nullptr;
}

TEST_F(Designer, FilterDialogSwitchesPagesByTypeAndChecksTheOperator) {
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  dm->AbreDefinicoesRelatorio(cod);
  // The last argument is the filter's key. 0 starts a new filter, and an existing key opens that
  // one for editing, as at the end of this case.
  TFCadastroFiltro f(*dm, cod, 0);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_EQ(f.windowTitle(), "Cadastro Filtro");
  auto& ui = f.painel();
  EXPECT_EQ(ui.PcFiltro->currentWidget(), ui.TabString) << "a new filter starts on the text page";
  // Boolean columns are not offered.
  QStringList oferecidos;
  for (int i = 0; i < ui.CbCampo->count(); ++i) oferecidos << ui.CbCampo->itemText(i);
  EXPECT_FALSE(oferecidos.contains("ativo"));
  EXPECT_TRUE(oferecidos.contains("Valor"));
  struct Caso {
    const char* campo;
    QWidget* pagina;
  } casos[] = {{"quantidade", ui.TabInteiroFloat}, {"nome", ui.TabString}, {"data", ui.TabDate}, {"valor", ui.TabInteiroFloat}};
  // valor comes last on purpose for the steps after the loop: it leaves the number page open with
  // a float column, where a comma is allowed.
  for (const auto& c : casos) {
    ui.CbCampo->SetKeyValue(c.campo);
    f.MudarCampo();
    EXPECT_EQ(ui.PcFiltro->currentWidget(), c.pagina) << c.campo;
  }
  // Float page: digits and "," only.
  QTest::keyClicks(ui.edtInteiro, "12a,5");
  EXPECT_EQ(ui.edtInteiro->text(), "12,5");
  Foto(f, "cadastro-filtro");
  // Index -1 leaves the combo box with no choice, so saving must be refused.
  ui.CbFiltroInteiro->setCurrentIndex(-1);
  programa.alerta.Limpar();
  EXPECT_FALSE(f.FiltroGravar()) << "no operator chosen";
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Selecione o Filtro Para Continuar!"});
  ui.CbFiltroInteiro->setCurrentText("Menor");
  EXPECT_TRUE(f.FiltroGravar());
  const auto r = conn().Execute("select campo, caption, filtro, valorpadrao, tipocampo from relatoriofiltro where codrelatorio = :c",
                                {{"c", cod}});
  // One row also shows that the refused attempt before it stored nothing.
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsText(), "valor");
  EXPECT_EQ(r.field(0, 1).AsText(), "Valor");
  EXPECT_EQ(r.field(0, 2).AsText(), "Menor");
  // The default is kept as the typed text, with its decimal comma, and not converted to a number.
  EXPECT_EQ(r.field(0, 3).AsText(), "12,5");
  EXPECT_EQ(r.field(0, 4).AsText(), "TFloatField");
  // Editing opens on the stored type's page with its value.
  const int filtro = conn().ExecuteRaw("select max(codrelatoriofiltro) from relatoriofiltro").field(0, 0).AsInt32();
  // The window is never shown, so the constructor alone must load the stored filter and choose the
  // page.
  TFCadastroFiltro e(*dm, cod, filtro);
  EXPECT_EQ(e.painel().PcFiltro->currentWidget(), e.painel().TabInteiroFloat);
  EXPECT_EQ(e.painel().edtInteiro->text(), "12,5");
  EXPECT_EQ(e.painel().CbFiltroInteiro->currentText(), "Menor");
}

TEST_F(Designer, CalculatedColumnOffersVisibleNumbersAndGoesLastUnticked) {
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  TFCadastroRelatorio designer(*dm, grade);
  programa.alerta.Limpar();
  // The first row is codigo, an integer column from the grid, so the edit command for calculated
  // columns must refuse it.
  dm->TabCampo.First();
  designer.CampoCalculadoAlterar();
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Apenas Campo Calculado Pode Ser Alterado!"});

  TFCadastroCampoCalculado f(*dm, cod, 0);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // A local list of captions that hides the fixture's query of the same name in this case.
  QStringList lista;
  for (int i = 0; i < f.painel().CbListaCampos->count(); ++i) lista << f.painel().CbListaCampos->itemText(i);
  // Visible integer and float columns, in the server's order of captions.
  QStringList ordenada = lista;
  // The server's collation decides whether "Valor" or "quantidade" comes first. Sorting a copy by
  // character code puts the capital first on any server. codigo is a number too but hidden, so it
  // must be absent.
  ordenada.sort(Qt::CaseSensitive);
  EXPECT_EQ(ordenada, (QStringList{"Valor", "quantidade"}));
  // The index is looked up for the same reason: the position of "Valor" depends on the server.
  f.painel().CbListaCampos->setCurrentIndex(static_cast<int>(lista.indexOf("Valor")));
  // Puts the chosen caption in double quotes into the formula. With the text inserted next, the
  // result is "Valor" * 2.
  f.AdicionarCampo();
  f.painel().MemoFormula->insertPlainText(" * 2");
  f.painel().EdtCaption->setText("Valor");
  Foto(f, "cadastro-campo-calculado");
  programa.alerta.Limpar();
  EXPECT_FALSE(f.CampoCalculadoGravar()) << "a heading already used";
  f.painel().EdtCaption->setText("Dobro");
  EXPECT_TRUE(f.CampoCalculadoGravar());
  const auto r = conn().Execute(
      "select posicao, visivel, largura, tipocampo, formula from relatoriocampo where codrelatorio = :c and caption = 'Dobro'",
      {{"c", cod}});
  ASSERT_EQ(r.rowCount(), 1);
  // The grid columns hold 0 to 5, so the new one goes to 6.
  EXPECT_EQ(r.field(0, 0).AsInt32(), 6);
  EXPECT_FALSE(r.field(0, 1).AsBool());
  EXPECT_EQ(r.field(0, 2).AsDouble(), 65);
  EXPECT_EQ(r.field(0, 3).AsText(), "Calculado");
  EXPECT_EQ(r.field(0, 4).AsText(), "\"Valor\" * 2");
}

TEST_F(Designer, SortKeysTakeVisibleColumnsInOrder) {
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  dm->AbreDefinicoesRelatorio(cod);
  // A new dialog for each key. The first is used without being shown, the second is shown for its
  // picture.
  for (const char* campo : {"nome", "data"}) {
    TFCadastroOrdenacaoRelatorio f(*dm, cod, 0);
    QStringList oferecidos;
    for (int i = 0; i < f.painel().CbCampo->count(); ++i) oferecidos << f.painel().CbCampo->itemText(i);
    EXPECT_FALSE(oferecidos.contains("Código")) << "hidden column offered";
    EXPECT_FALSE(oferecidos.contains("ativo")) << "Boolean column offered";
    f.painel().CbCampo->SetKeyValue(campo);
    f.painel().CbDecrescente->setChecked(std::string(campo) == "data");
    if (std::string(campo) == "data") {
      f.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
      Foto(f, "cadastro-ordenacao");
    }
    EXPECT_TRUE(f.OrdenacaoRelatorioGravar());
  }
  const auto r = conn().Execute("select campo, posicao, decrescente from relatorioordenacao where codrelatorio = :c "
                                "order by posicao",
                                {{"c", cod}});
  ASSERT_EQ(r.rowCount(), 2);
  // Field name, position and descending flag joined: nome at 0 ascending, then data at 1
  // descending.
  EXPECT_EQ(r.field(0, 0).AsText() + r.field(0, 1).AsText() + r.field(0, 2).AsText(), "nome0f");
  EXPECT_EQ(r.field(1, 0).AsText() + r.field(1, 1).AsText() + r.field(1, 2).AsText(), "data1t");
  // The dialogs must have reloaded the open list, since this case never refreshes it.
  EXPECT_EQ(dm->QListaOrdenacao.RecordCount(), 2);
}

TEST_F(Designer, ListReportButtonPromptsAndPreviewsAndSearchPrintsQuickList) {
  // The commands called from the forms are not given a connection by this case, so the shared main
  // connection is pointed at the case's database.
  app::TConexaoPrincipal::Instancia().Conectar(database().params());
  conn().ExecuteRaw("delete from emitente; insert into emitente (razaosocial) values ('Empresa Teste')");
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  dm->TabRelatorio.FieldByName("nomerelatorio").SetValue(db::Value("Amostras Ativas e Inativas"));
  // The report list reads stored reports, so the pending row must be written before its window
  // opens.
  dm->TabRelatorio.ApplyUpdates();
  conn().Execute("insert into relatoriofiltro (codrelatorio, filtro, campo, caption, valorpadrao, tipocampo) values "
                 "(:c, 'Contém', 'nome', 'Nome', 'n', 'TStringField')",
                 {{"c", cod}});
  // Must come before modulo and pesquisa are built, since their buttons depend on the registered
  // commands.
  TFuncoesRelatorio::Registrar();
  programa.alerta.Limpar();
  // 0 means that no report was chosen, which ends in a message and no window.
  TFuncoesRelatorio::ImprimeRelatorio(0, grade);
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Não Existe Relatório Para Ser Impresso!"});

  // The module list's "Relatório": the report list, then its own "Relatório" prints the
  // chosen report through the prompt and the preview.
  std::vector<std::string> janelas;
  std::string titulo;
  // Plays the user for every window that opens. The calls nest: a click inside one branch opens
  // the next window, which comes back into this function before the click returns. That is why
  // each branch records its name first and closes its window last.
  TFuncoesRelatorio::aoMostrarJanela = [&](QWidget* w) {
    if (auto* l = qobject_cast<TFListaRelatorio*>(w)) {
      janelas.push_back("lista");
      Foto(*l, "lista-relatorio");
      EXPECT_EQ(l->windowTitle(), "Lista Relatório");
      EXPECT_TRUE(l->ui().BtnHistorico->isHidden());
      // Pesquisa opens the search window, whose confirmation chooses the report. Relatório then
      // prints that choice, so the two clicks can't change places.
      l->ui().BtnPesquisa->click();
      l->ui().BtnRelatorio->click();
      l->reject();
    } else if (auto* ps = qobject_cast<TFPesquisaRelatorio*>(w)) {
      janelas.push_back("pesquisa");
      EXPECT_EQ(ps->windowTitle(), "Pesquisa Relatório");
      EXPECT_FALSE(ps->ui().BtnImprimir->isHidden());
      Foto(*ps, "pesquisa-relatorio");
      ps->ui().BtnConfirma->click();
      // The only stored report is the current row, so confirming must return its key.
      EXPECT_EQ(ps->codigo, cod);
    } else if (auto* p = qobject_cast<TFFiltroRelatorio*>(w)) {
      janelas.push_back("filtro");
      p->ui().BtnConfirmar->click();
    } else if (auto* v = qobject_cast<QPrintPreviewDialog*>(w)) {
      janelas.push_back("visualizacao");
      titulo = v->windowTitle().toStdString();
      v->reject();
    } else if (auto* o = qobject_cast<TFSelecionaOrientacao*>(w)) {
      janelas.push_back("orientacao");
      o->findChild<QPushButton*>("BtnPaisagem")->click();
    }
  };
  app::forms::TFListaPadrao modulo;
  modulo.Modulo = "Amostra";
  modulo.DSLista->SetDataSet(lista.get());
  modulo.ui().DGLista->SetColunas(grade.colunas);
  // Returns once the whole chain of windows has closed, so the recorded order can be checked
  // straight away. The stored filter on nome is what brings up "filtro".
  modulo.ui().BtnRelatorio->click();
  EXPECT_EQ(janelas, (std::vector<std::string>{"lista", "pesquisa", "filtro", "visualizacao"}));
  EXPECT_EQ(titulo, "Amostras Ativas e Inativas");

  // The search form's "Imprimir": orientation, then the quick list's preview.
  janelas.clear();
  app::forms::TFPesquisaPadrao pesquisa;
  pesquisa.Modulo = "Amostra";
  pesquisa.DSPesquisa->SetDataSet(lista.get());
  pesquisa.ui().DGLista->SetColunas(grade.colunas);
  pesquisa.ui().BtnImprimir->click();
  // The quick list has no stored filters, so no prompt comes between the orientation and the
  // preview.
  EXPECT_EQ(janelas, (std::vector<std::string>{"orientacao", "visualizacao"}));
  // This title is made from Modulo, while a designed report shows its own name.
  EXPECT_EQ(titulo, "Relatório de Amostra");
  TFuncoesRelatorio::aoMostrarJanela = nullptr;
  app::forms::TComandosFormulario::relatorio = nullptr;
  app::forms::TComandosFormulario::imprimir = nullptr;
  // The shared connection outlives the case, so it is closed here.
  app::TConexaoPrincipal::Instancia().Desconectar();
}

TEST_F(Designer, AFailingStepLeavesDeleteAndMoveUndone) {
  const int cod = TFuncoesRelatorio::PreparaNovo(*dm, "Amostra", grade);
  dm->TabRelatorio.FieldByName("nomerelatorio").SetValue(db::Value("Inteiro"));
  dm->TabRelatorio.ApplyUpdates();
  // The trigger below fires for each row, so without a sort key to delete it would never run and
  // the delete would succeed.
  conn().Execute("insert into relatorioordenacao (codrelatorio, campo, posicao) values (:c, 'nome', 0)", {{"c", cod}});
  // The last statement of each fails: the earlier ones must not stay.
  conn().ExecuteRaw(
      "create or replace function fx_recusa() returns trigger language plpgsql as "
      "$$ begin raise exception 'recusado'; end $$");
  conn().ExecuteRaw("create trigger fx_recusa before delete on relatorioordenacao for each row execute function fx_recusa()");
  dm->QListaRelatorio.Params().Set("modulo", db::Value("Amostra"));
  dm->QListaRelatorio.Open();
  programa.alerta.Responder(true);
  TFuncoesRelatorio::RelatorioExcluir(*dm, dm->QListaRelatorio);
  // back() because the confirmation question is recorded before the failure message.
  EXPECT_EQ(programa.alerta.Mensagens().back(), "Não Foi Possível Excluir o Registro Selecionado!");
  EXPECT_EQ(Conta("select count(*) from relatorio"), 1);
  // All six column rows are still there, so the steps before the failing one were rolled back with
  // it.
  EXPECT_EQ(Conta("select count(*) from relatoriocampo"), 6);
  EXPECT_EQ(Conta("select count(*) from historicoregistro where tabelabanco = 'relatorio'"), 0)
      << "the delete's audit entry goes back with it";
  // Removed so that only the second trigger can act on the move below.
  conn().ExecuteRaw("drop trigger fx_recusa on relatorioordenacao");

  // A move whose second update fails leaves the neighbour where it was.
  conn().ExecuteRaw(
      "create trigger fx_recusa before update on relatoriocampo for each row when (old.campo = 'nome') "
      "execute function fx_recusa()");
  // nome is at 1 and codigo at 0. The trigger refuses only updates of nome, so the move fails on
  // the row being moved and not on its neighbour.
  dm->TabCampo.Locate("campo", {db::Value("nome")});
  // Mover lets the database error reach its caller, unlike RelatorioExcluir, which turns it into a
  // message.
  EXPECT_THROW(dm->Mover(dm->TabCampo, "relatoriocampo", "codrelatoriocampo", true), std::exception);
  EXPECT_EQ(Conta("select posicao from relatoriocampo where campo = 'codigo'"), 0);
  conn().ExecuteRaw("drop trigger fx_recusa on relatoriocampo");
}

}  // namespace
