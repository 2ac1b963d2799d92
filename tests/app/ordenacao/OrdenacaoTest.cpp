// Saved orderings against a fresh company database: saving with the name and
// column checks, applying to loaded rows, reloading a remembered ordering,
// deleting, and moving columns across a gap.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/ordenacao/TOrdenacoes.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TFuncionarios.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"

namespace {

using app::TOrdenacoes;
namespace ds = platform::dataset;

// Calls TOrdenacoes directly, with no form in between, on ordering tables emptied before each
// test. The helpers append a record to an edit query and save it through the same checks the
// program uses, giving back the new key or 0 when the save is refused. Sorting is checked on three
// literal rows, and column moves on the stored positions. Alerts gather in the fixture's program
// object, so a test that counts them clears them first.
class OrdenacaoTest : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    programa_ = std::make_unique<testsupport::ProgramaTemporario>("ordenacao");
    std::ofstream(programa_->pasta() / "arquivo.ini") << "[bd]\nnome=" << database().name() << "\n";
    auto& principal = app::TConexaoPrincipal::Instancia();
    principal.ConectarServidor(app::TConfiguracaoBanco::LerDoPrograma());
    ASSERT_TRUE(app::TAtivacaoEmpresa::AtivarDB(database().name()));
    auto& c = app::GetConn();
    if (c.Execute("select 1 from funcionario where usuario = 'ana'").rowCount() == 0)
      (void)app::TFuncionarios::CriarFuncionario(c, "Ana", "ana", "x", false);
    ASSERT_TRUE(app::TFuncionarios::Login("ana", "x"));
    (void)c.Execute("delete from ordenacaocampo");
    (void)c.Execute("delete from ordenacao");
    // Drops alerts raised by the setup, so they are not mistaken for a test's own.
    programa_->alerta.Limpar();
  }
  void TearDown() override {
    app::TConexaoPrincipal::Instancia().Desconectar();
    programa_.reset();
    DbTestSuite::TearDown();
  }
  // Saves a new ordering through its edit query; its key, or 0 when refused.
  int NovaOrdenacao(const std::string& modulo, const std::string& nome, bool inicio) {
    auto tab = TOrdenacoes::NovaTabOrdenacao(app::GetConn());
    // Key 0 matches no stored ordering, so the query opens empty and the append below supplies its
    // only record.
    tab->Params().Set("codordenacao", platform::db::Value(0));
    tab->Open();
    tab->Append();
    tab->FieldByName("modulo").SetValue(platform::db::Value(modulo));
    tab->FieldByName("nomeordenacao").SetValue(platform::db::Value(nome));
    tab->FieldByName("posicionainiciolista").SetValue(platform::db::Value(inicio));
    // The key is already assigned after the append, so it can be read before saving. Saved keys
    // are above 0, which leaves 0 free to mean a refusal.
    const int chave = static_cast<int>(tab->FieldByName("codordenacao").AsInteger());
    return TOrdenacoes::GravarOrdenacao(*tab, nullptr) ? chave : 0;
  }
  int NovoCampo(int ordenacao, const std::string& campo, bool decrescente) {
    auto tab = TOrdenacoes::NovaTabCampos(app::GetConn());
    tab->Params().Set("codordenacaocampo", platform::db::Value(0));
    tab->Params().Set("codordenacao", platform::db::Value(ordenacao));
    tab->Open();
    tab->Append();
    tab->FieldByName("codordenacao").SetValue(platform::db::Value(ordenacao));
    tab->FieldByName("campo").SetValue(platform::db::Value(campo));
    tab->FieldByName("caption").SetValue(platform::db::Value(campo));
    tab->FieldByName("decrescente").SetValue(platform::db::Value(decrescente));
    // The next position is 1 for an ordering's first column and 2 for its second. A refused column
    // stores nothing and so uses up no position.
    tab->FieldByName("posicao").SetValue(platform::db::Value(TOrdenacoes::ProximaPosicao(app::GetConn(), ordenacao)));
    const int chave = static_cast<int>(tab->FieldByName("codordenacaocampo").AsInteger());
    return TOrdenacoes::GravarCampo(*tab, nullptr) ? chave : 0;
  }
  // The rows come from literal values, so the result does not depend on any table. The name 'b'
  // appears twice, which makes the second sort column decide between those two rows.
  std::unique_ptr<ds::Query> Linhas() {
    auto q = std::make_unique<ds::Query>(app::GetConn());
    q->SetSQL("select * from (values ('b', 1), ('a', 2), ('b', 3)) as v(nome, codcidade)");
    q->Open();
    return q;
  }
  // Positions are listed by column key, that is in order of creation, not by position. An entry
  // therefore keeps standing for the same column while moves change its number.
  std::vector<int> Posicoes(int ordenacao) {
    const auto r = app::GetConn().Execute(
        "select posicao from ordenacaocampo where codordenacao = :o order by codordenacaocampo", {{"o", ordenacao}});
    std::vector<int> p;
    for (int i = 0; i < r.rowCount(); ++i) p.push_back(r.field(i, 0).AsInt32());
    return p;
  }
  std::unique_ptr<testsupport::ProgramaTemporario> programa_;
};

TEST_F(OrdenacaoTest, NamesAreUniqueAcrossModulesAndColumnsPerOrdering) {
  const int porNome = NovaOrdenacao("Cidade", "Por nome", true);
  ASSERT_GT(porNome, 0);
  EXPECT_EQ(app::GetConn().Execute("select count(*) from historicoregistro where modulo = 'Ordenacao'").field(0, 0).AsInt64(), 1);
  programa_->alerta.Limpar();
  // Both the module and the letter case differ from the saved name, and it is still refused.
  EXPECT_EQ(NovaOrdenacao("Participante", "POR NOME", true), 0);
  ASSERT_EQ(programa_->alerta.Mensagens().size(), 1u);
  EXPECT_NE(programa_->alerta.Mensagens()[0].find("já Informado"), std::string::npos);
  const int outra = NovaOrdenacao("Participante", "Por código", false);
  ASSERT_GT(outra, 0);
  EXPECT_GT(NovoCampo(porNome, "nome", true), 0);
  EXPECT_EQ(NovoCampo(porNome, "nome", false), 0) << "a column twice in one ordering";
  EXPECT_GT(NovoCampo(outra, "nome", false), 0) << "another ordering may use it";
  // The refused duplicate left no row behind.
  EXPECT_EQ(Posicoes(porNome), std::vector<int>{1});
  EXPECT_GT(NovoCampo(porNome, "codcidade", false), 0);
  EXPECT_EQ(Posicoes(porNome), (std::vector<int>{1, 2}));
}

TEST_F(OrdenacaoTest, ApplyingSortsTheLoadedRowsAndPositions) {
  const int inicio = NovaOrdenacao("Cidade", "Nome desc, início", true);
  const int fim = NovaOrdenacao("Cidade", "Nome desc, fim", false);
  const int vazia = NovaOrdenacao("Cidade", "Sem colunas", true);
  for (int o : {inicio, fim}) {
    ASSERT_GT(NovoCampo(o, "nome", true), 0);
    ASSERT_GT(NovoCampo(o, "codcidade", false), 0);
  }
  // Each column adds a space and its name, with DESC only when descending, and " ," stands between
  // columns.
  EXPECT_EQ(TOrdenacoes::TextoOrdenacao(app::GetConn(), inicio), " nome DESC , codcidade");
  // Sorted by name descending and then by code, the rows are (b, 1), (b, 3), (a, 2). A true flag
  // leaves the first row current, giving b and 1; a false one the last, giving a and 2. An
  // ordering without columns and the key 0 both apply nothing.
  struct Caso {
    int codigo;
    bool flag;
    bool aplica;
    const char* nome;
    int codcidade;
  } casos[] = {{inicio, true, true, "b", 1}, {fim, false, true, "a", 2}, {vazia, true, false, "", 0}, {0, true, false, "", 0}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.codigo);
    auto linhas = Linhas();
    // A value no ordering has, so the refused cases can show that the variable is left untouched.
    int emVigor = -5;
    EXPECT_EQ(TOrdenacoes::AplicaOrdenacao(app::GetConn(), caso.codigo, caso.flag, *linhas, emVigor), caso.aplica);
    if (!caso.aplica) {
      EXPECT_EQ(emVigor, -5);
      EXPECT_EQ(linhas->Sort(), "");
      continue;
    }
    EXPECT_EQ(emVigor, caso.codigo);
    EXPECT_EQ(linhas->Sort(), " nome DESC , codcidade");
    EXPECT_EQ(linhas->FieldByName("nome").AsString(), caso.nome);
    EXPECT_EQ(linhas->FieldByName("codcidade").AsInteger(), caso.codcidade);
  }
}

TEST_F(OrdenacaoTest, RememberedOrderingIsReappliedUnlessDeleted) {
  const int o = NovaOrdenacao("Cidade", "Lembrada", false);
  const int campo = NovoCampo(o, "codcidade", true);
  (void)NovaOrdenacao("Participante", "De outro módulo", true);
  auto escolha = TOrdenacoes::NovaEscolha(app::GetConn());
  auto linhas = Linhas();
  // Goes in as the remembered key and comes out as the ordering in force.
  int emVigor = o;
  EXPECT_EQ(TOrdenacoes::CarregaOrdenacoesModulo("Cidade", *escolha, *linhas, emVigor), o);
  EXPECT_EQ(escolha->RecordCount(), 1);
  EXPECT_EQ(linhas->Sort(), " codcidade DESC");
  // Descending, the codes run 3, 2, 1, and the ordering's false flag places the query on the last
  // row.
  EXPECT_EQ(linhas->FieldByName("codcidade").AsInteger(), 1);  // last row

  // Deleted since: neither applied nor remembered.
  auto tabCampo = TOrdenacoes::NovaTabCampos(app::GetConn());
  tabCampo->Params().Set("codordenacaocampo", platform::db::Value(campo));
  tabCampo->Params().Set("codordenacao", platform::db::Value(o));
  tabCampo->Open();
  // The column goes first, because an ordering with columns left refuses deletion.
  ASSERT_TRUE(TOrdenacoes::ExcluirCampo(*tabCampo));
  auto tab = TOrdenacoes::NovaTabOrdenacao(app::GetConn());
  tab->Params().Set("codordenacao", platform::db::Value(o));
  tab->Open();
  ASSERT_TRUE(TOrdenacoes::ExcluirOrdenacao(*tab));
  // Fresh rows are needed, since the earlier ones still carry their sort and would hide whether a
  // new one was applied. The remembered key still names the deleted ordering at this point.
  auto outras = Linhas();
  EXPECT_EQ(TOrdenacoes::CarregaOrdenacoesModulo("Cidade", *escolha, *outras, emVigor), 0);
  EXPECT_EQ(emVigor, 0);
  EXPECT_EQ(outras->Sort(), "");
}

TEST_F(OrdenacaoTest, DeleteIsRefusedWhileColumnsRemain) {
  const int o = NovaOrdenacao("Cidade", "Com colunas", true);
  ASSERT_GT(NovoCampo(o, "nome", false), 0);
  auto tab = TOrdenacoes::NovaTabOrdenacao(app::GetConn());
  tab->Params().Set("codordenacao", platform::db::Value(o));
  tab->Open();
  programa_->alerta.Limpar();
  EXPECT_FALSE(TOrdenacoes::ExcluirOrdenacao(*tab));
  // The main connection shows its error first (as it does for every statement), then the deletion's own alert.
  ASSERT_FALSE(programa_->alerta.Mensagens().empty());
  // Only the last message is compared, since the number of alerts before it is not fixed by this
  // test.
  EXPECT_EQ(programa_->alerta.Mensagens().back(), "Não Foi Possível Excluir o Registro Selecionado!");
  EXPECT_EQ(app::GetConn().Execute("select count(*) from ordenacao where codordenacao = :o", {{"o", o}}).field(0, 0).AsInt64(), 1);
  EXPECT_EQ(app::GetConn().Execute("select count(*) from historicoregistro where tipoalteracao like 'Exclus%'").field(0, 0).AsInt64(), 0)
      << "no audit entry for a delete that failed";
  (void)app::GetConn().Execute("delete from ordenacaocampo where codordenacao = :o", {{"o", o}});
  // Reopening reads the ordering again after the failed attempt, so the second delete starts from
  // a freshly loaded record.
  tab->Close();
  tab->Open();
  EXPECT_TRUE(TOrdenacoes::ExcluirOrdenacao(*tab));
}

TEST_F(OrdenacaoTest, MovesAcrossAGapChangeOnlyTheMovedColumn) {
  const int o = NovaOrdenacao("Cidade", "Movida", true);
  // The four are created from left to right and take positions 1 to 4.
  const int a = NovoCampo(o, "a", false), b = NovoCampo(o, "b", false), c = NovoCampo(o, "c", false),
            d = NovoCampo(o, "d", false);
  (void)app::GetConn().Execute("delete from ordenacaocampo where codordenacaocampo = :b", {{"b", b}});
  // Deleting b by plain SQL renumbers nothing, so position 2 stays empty.
  EXPECT_EQ(Posicoes(o), (std::vector<int>{1, 3, 4}));
  // The steps build on one another: each starts from the positions the previous one left.
  struct Passo {
    bool subir;
    int campo;
    bool move;
    std::vector<int> posicoes;  // of a, c, d
  } passos[] = {
      {true, c, true, {1, 2, 4}},   // next to the gap: only c moves
      {true, c, true, {2, 1, 4}},   // swaps with a
      {true, c, false, {2, 1, 4}},  // already first
      {false, d, false, {2, 1, 4}}, // already last
      {false, a, true, {3, 1, 4}},  // into the gap
      {false, a, true, {4, 1, 3}},  // swaps with d
  };
  // A move goes one position up or down. If that place is empty only the moved column changes; if
  // it is taken the two swap. So c goes from 3 to the empty 2, then trades with a at 1. Later a
  // goes from 2 to the empty 3, then trades with d at 4. A column already at the end it is moving
  // towards returns false and changes nothing.
  for (const auto& p : passos) {
    EXPECT_EQ(p.subir ? TOrdenacoes::SubirCampo(app::GetConn(), p.campo) : TOrdenacoes::DescerCampo(app::GetConn(), p.campo),
              p.move);
    EXPECT_EQ(Posicoes(o), p.posicoes);
  }
  // The final positions are c 1, d 3 and a 4. The sort text follows them, not the order of
  // creation, and the gap at 2 does not matter.
  EXPECT_EQ(TOrdenacoes::TextoOrdenacao(app::GetConn(), o), " c , d , a");
  (void)a;
}

}  // namespace
