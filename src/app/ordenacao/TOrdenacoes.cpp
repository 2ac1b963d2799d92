/*
 * Reads, applies, saves and deletes the orderings kept in ordenacao and ordenacaocampo. Applying
 * turns the stored columns into a sort text and gives it to a dataset that is already open, so the
 * form's own query is left alone. The Nova functions build unopened queries whose parameters the
 * caller must set before opening. Saving checks for duplicates and then goes through
 * TProjeto::Gravar, while deleting and moving columns run their own transactions. The key in force
 * belongs to the form and is passed by reference, to be set or reset here.
 */
#include "app/ordenacao/TOrdenacoes.h"

#include "app/shell/THistoricoRegistro.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace app {

namespace ds = platform::dataset;
namespace db = platform::db;

std::string TOrdenacoes::TextoOrdenacao(db::Connection& conexao, int codordenacao) {
  const auto r = conexao.Execute(
      "select campo, coalesce(decrescente, false) from ordenacaocampo where codordenacao = :cod order by posicao",
      {{"cod", codordenacao}});
  std::string texto;
  for (int i = 0; i < r.rowCount(); ++i) {
    // The separator goes in front of every column but the first, so the text never ends in a
    // comma.
    if (i > 0) texto += " ,";
    texto += " " + (r.field(i, 0).IsNull() ? std::string() : r.field(i, 0).AsText());
    if (r.field(i, 1).AsBool()) texto += " DESC";
  }
  return texto;
}

bool TOrdenacoes::AplicaOrdenacao(db::Connection& conexao, int codigo, bool posicionaInicio, ds::DataSet& dados,
                                  int& codigoEmVigor) {
  if (codigo <= 0) return false;
  const std::string texto = TextoOrdenacao(conexao, codigo);
  // An ordering without columns leaves the rows, their position and the key in force untouched,
  // which is why codigoEmVigor is assigned only below this test.
  if (texto.empty()) return false;
  codigoEmVigor = codigo;
  dados.SetSort(texto);
  if (posicionaInicio) dados.First();
  else dados.Last();
  return true;
}

std::unique_ptr<ds::Query> TOrdenacoes::NovaEscolha(db::Connection& conexao) {
  auto q = std::make_unique<ds::Query>(conexao);
  q->SetSQL(
      "select codordenacao, nomeordenacao, posicionainiciolista from ordenacao "
      "where modulo = :modulo and tipo = 'ordenacao' order by nomeordenacao");
  return q;
}

// Expects dados to be open already. The choice is refilled in any case, even when no ordering is
// in force, so the combo can offer the orderings.
int TOrdenacoes::CarregaOrdenacoesModulo(const std::string& modulo, ds::Query& escolha, ds::DataSet& dados,
                                         int& codigoEmVigor) {
  escolha.Close();
  escolha.Params().Set("modulo", db::Value(modulo));
  escolha.Open();
  if (codigoEmVigor <= 0) return 0;
  // Locate does two jobs: it detects a key that is no longer among this module's orderings, and it
  // moves to the row from which posicionainiciolista is read below.
  if (!escolha.Locate("codordenacao", {db::Value(static_cast<std::int64_t>(codigoEmVigor))})) {
    codigoEmVigor = 0;
    return 0;
  }
  (void)AplicaOrdenacao(escolha.connection(), codigoEmVigor,
                        escolha.FieldByName("posicionainiciolista").AsBoolean(), dados, codigoEmVigor);
  // The result of the sort is not considered: an ordering that has lost all its columns sorts
  // nothing but stays in force and stays shown in the choice.
  return codigoEmVigor;
}

std::unique_ptr<ds::Query> TOrdenacoes::NovaListaOrdenacao(db::Connection& conexao) {
  auto q = std::make_unique<ds::Query>(conexao);
  q->SetSQL(
      "select codordenacao, nomeordenacao, posicionainiciolista from ordenacao "
      "where modulo = :modulo and tipo = 'ordenacao'");
  q->DeclareField("codordenacao", ds::FieldDeclaration().Label("Código"));
  q->DeclareField("nomeordenacao", ds::FieldDeclaration().Label("Nome Ordenação").Width(260));
  q->DeclareField("posicionainiciolista", ds::FieldDeclaration().Label("Posicionar no Início da Lista").Width(200));
  return q;
}

std::unique_ptr<ds::Query> TOrdenacoes::NovaListaCampos(db::Connection& conexao) {
  auto q = std::make_unique<ds::Query>(conexao);
  q->SetSQL(
      "select codordenacaocampo, codordenacao, campo, caption, decrescente, posicao from ordenacaocampo "
      "where codordenacao = :codordenacao order by posicao");
  // These fields stay in the query because the code needs the keys to find the selected column;
  // they are only kept out of the grid.
  for (const char* oculto : {"codordenacaocampo", "codordenacao", "campo"})
    q->DeclareField(oculto, ds::FieldDeclaration().Visible(false));
  q->DeclareField("caption", ds::FieldDeclaration().Label("Coluna").Width(160));
  q->DeclareField("decrescente", ds::FieldDeclaration().Label("Decrescente"));
  q->DeclareField("posicao", ds::FieldDeclaration().Label("Sequência"));
  return q;
}

std::unique_ptr<ds::Query> TOrdenacoes::NovaTabOrdenacao(db::Connection& conexao) {
  auto q = std::make_unique<ds::Query>(conexao);
  q->SetSQL(
      "select codordenacao, modulo, nomeordenacao, posicionainiciolista from ordenacao "
      "where codordenacao = :codordenacao");
  // The query has one row of one table, and the key named here identifies that row when the cached
  // change is written.
  q->SetUpdateTable("ordenacao", {"codordenacao"});
  q->SetDrawDefaults(true);
  q->SetCachedUpdates(true);
  q->DeclareField("codordenacao", ds::FieldDeclaration().Label("Código"));
  q->DeclareField("modulo", ds::FieldDeclaration().Label("Módulo"));
  q->DeclareField("nomeordenacao", ds::FieldDeclaration().Label("Nome Ordenação"));
  q->DeclareField("posicionainiciolista", ds::FieldDeclaration().Label("Posicionar no Início da Lista"));
  return q;
}

std::unique_ptr<ds::Query> TOrdenacoes::NovaTabCampos(db::Connection& conexao) {
  auto q = std::make_unique<ds::Query>(conexao);
  // Both parameters must be set before opening: a column is found only together with the ordering
  // it belongs to.
  q->SetSQL(
      "select codordenacaocampo, codordenacao, campo, caption, decrescente, posicao from ordenacaocampo "
      "where codordenacaocampo = :codordenacaocampo and codordenacao = :codordenacao");
  q->SetUpdateTable("ordenacaocampo", {"codordenacaocampo"});
  q->SetDrawDefaults(true);
  q->SetCachedUpdates(true);
  q->DeclareField("codordenacaocampo", ds::FieldDeclaration().Label("Código"));
  q->DeclareField("campo", ds::FieldDeclaration().Label("Campo"));
  q->DeclareField("caption", ds::FieldDeclaration().Label("Coluna"));
  q->DeclareField("decrescente", ds::FieldDeclaration().Label("Decrescente"));
  q->DeclareField("posicao", ds::FieldDeclaration().Label("Sequência"));
  return q;
}

bool TOrdenacoes::GravarOrdenacao(ds::Query& tab, ds::DataSet* lista) {
  try {
    // TestaCampoDuplicado returns true when saving may go on, so a false result stops here. The
    // nullptr stands where GravarCampo passes a grouping field: without one, the name is compared
    // across the whole table. A query that is not being edited skips the test.
    if (tab.Editing() &&
        !TFuncoesFormulario::TestaCampoDuplicado(tab.connection(), kTabela, nullptr, tab.FieldByName("codordenacao"),
                                                 tab.FieldByName("nomeordenacao")))
      return false;
  } catch (const std::exception& e) {
    // Only the duplicate check is covered by this handler; Gravar is called outside the try block.
    TLogErro::GravaLog(kModulo, kTabela, "OrdenacaoGravar", e, true, false);
    return false;
  }
  // The edit form stays open (browsing) so that columns can be added.
  return TProjeto::Gravar(lista, kModulo, kTabela, tab, "codordenacao", {}, true);
}

bool TOrdenacoes::GravarCampo(ds::Query& tab, ds::DataSet* lista) {
  try {
    // Passing codordenacao as the grouping field limits the comparison to one ordering, so two
    // orderings may both use the same field.
    if (tab.Editing() &&
        !TFuncoesFormulario::TestaCampoDuplicado(tab.connection(), kTabelaCampos, &tab.FieldByName("codordenacao"),
                                                 tab.FieldByName("codordenacaocampo"), tab.FieldByName("campo")))
      return false;
  } catch (const std::exception& e) {
    TLogErro::GravaLog(kModuloCampos, kTabelaCampos, "Campos_OrdenacaoGravar", e, true, false);
    return false;
  }
  return TProjeto::Gravar(lista, kModuloCampos, kTabelaCampos, tab, "codordenacaocampo", {}, true);
}

namespace {

// Common deletion for both tables. The audit entry and the deletion belong to one transaction, so
// neither is kept without the other. On failure the caller gets false after the user has seen
// mensagem, and no exception of std::exception type gets out.
bool Excluir(ds::Query& tab, const char* modulo, const char* tabela, const char* chave, const char* rotina,
             const char* mensagem) {
  try {
    db::Connection& conexao = tab.connection();
    db::Transaction tx(conexao);
    // The key and the audit entry are taken while the row is still there; after Delete its values
    // could no longer be read from tab.
    const int codigo = static_cast<int>(tab.FieldByName(chave).AsInteger());
    (void)THistoricoRegistro::GravaHistoricoRegistro(conexao, tab, modulo, tabela, codigo, 0, TTipoAlteracao::Exclusao);
    tab.Delete();
    // With cached updates Delete only marks the row, and this call sends the deletion to the
    // database, so a refusal by the database shows up here.
    tab.ApplyUpdates();
    tx.Commit();
    return true;
  } catch (const std::exception& e) {
    // The transaction object has already been destroyed when this handler starts. Cancelling
    // removes the pending deletion from tab, which would otherwise be sent by a later
    // ApplyUpdates.
    if (tab.CachedUpdates()) tab.CancelUpdates();
    TLogErro::GravaLog(modulo, tabela, rotina, e.what(), false, false);
    (void)TShell::Alerta().Alerta(mensagem, TTipoAlerta::TAPressioneESC);
    return false;
  }
}

}  // namespace

bool TOrdenacoes::ExcluirOrdenacao(ds::Query& tab) {
  return Excluir(tab, kModulo, kTabela, "codordenacao", "OrdenacaoExcluir",
                 "Não Foi Possível Excluir o Registro Selecionado!");
}

bool TOrdenacoes::ExcluirCampo(ds::Query& tab) {
  return Excluir(tab, kModuloCampos, kTabelaCampos, "codordenacaocampo", "Campos_OrdenacaoExcluir",
                 "Não Foi Possível Excluir O Registro Selecionado!");
}

int TOrdenacoes::ProximaPosicao(db::Connection& conexao, int codordenacao) {
  const auto r = conexao.Execute("select max(posicao) from ordenacaocampo where codordenacao = :cod",
                                 {{"cod", codordenacao}});
  // max returns one row holding null when the ordering has no columns, and that counts as 0.
  // Highest position 3 gives 4; null, 0 or a negative value gives 1. Gaps are not filled:
  // positions 1 and 5 give 6.
  const int maior = r.rowCount() == 0 || r.field(0, 0).IsNull() ? 0 : r.field(0, 0).AsInt32();
  return maior < 1 ? 1 : maior + 1;
}

namespace {

// Moves the column by passo (-1 up, +1 down) past its neighbour in the list's
// order; the column that held the target position takes the other way.
bool Mover(db::Connection& conexao, int codordenacaocampo, int passo) {
  const auto atual = conexao.Execute("select codordenacao, posicao from ordenacaocampo where codordenacaocampo = :c",
                                     {{"c", codordenacaocampo}});
  // Without a row or a position there is nothing to move from.
  if (atual.rowCount() == 0 || atual.field(0, 1).IsNull()) return false;
  const int ordenacao = atual.field(0, 0).AsInt32();
  const int posicao = atual.field(0, 1).AsInt32();
  // Counts all columns on that side, not just the adjacent position. With positions 1 and 3,
  // moving the second up is allowed although nobody holds 2: the first update below matches no row
  // and the column goes from 3 to 2.
  const auto vizinho = conexao.Execute(
      passo < 0 ? "select count(*) from ordenacaocampo where codordenacao = :o and posicao < :p"
                : "select count(*) from ordenacaocampo where codordenacao = :o and posicao > :p",
      {{"o", ordenacao}, {"p", posicao}});
  if (vizinho.field(0, 0).AsInt64() == 0) return false;  // already first / last
  // The neighbour has to move first. For the column at 3 going up, passo is -1 and the target 2:
  // the neighbour becomes 2 - (-1) = 3, then the column becomes 3 + (-1) = 2. In the reverse order
  // both would stand at 2 when the neighbour's update ran, and it would shift both back to 3.
  db::Transaction tx(conexao);
  (void)conexao.Execute(
      "update ordenacaocampo set posicao = posicao - :passo where codordenacao = :o and posicao = :alvo",
      {{"passo", passo}, {"o", ordenacao}, {"alvo", posicao + passo}});
  (void)conexao.Execute("update ordenacaocampo set posicao = posicao + :passo where codordenacaocampo = :c",
                        {{"passo", passo}, {"c", codordenacaocampo}});
  tx.Commit();
  return true;
}

}  // namespace

// Columns are listed by ascending posicao, so a lower number is higher up: -1 moves up and +1
// moves down.
bool TOrdenacoes::SubirCampo(db::Connection& conexao, int codordenacaocampo) { return Mover(conexao, codordenacaocampo, -1); }
bool TOrdenacoes::DescerCampo(db::Connection& conexao, int codordenacaocampo) { return Mover(conexao, codordenacaocampo, +1); }

}  // namespace app
