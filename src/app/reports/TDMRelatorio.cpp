/*
 * Keeps report definitions: a row in relatorio and its columns, filters and sort keys in three
 * child tables tied by codrelatorio. The constructor sets SQL texts and labels but opens nothing;
 * rows arrive once the query's parameter is set and it is opened, as Reabrir does for the lists
 * bound to :codrelatorio. The Gravar methods, Mover and the deletions write straight through the
 * connection, past the open queries, so many of them end by refreshing a list and locating a row
 * again. The Gravar methods take a code of 0 for a row not yet written and return the code the
 * database gave it.
 */
#include "app/reports/TDMRelatorio.h"

#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/THistoricoRegistro.h"
#include "platform/db/Connection.h"
#include "platform/db/Result.h"
#include "platform/db/Transaction.h"

namespace app::reports {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {

// Widens a code to the 64-bit integer value used for keys, both as a statement parameter and as
// the key handed to Locate.
db::Value Chave(int c) { return db::Value(static_cast<std::int64_t>(c)); }

// Closes first so that the new parameter takes effect: the rows of an open query belong to the
// previous report until it runs again.
void Reabrir(ds::Query& q, int codrelatorio) {
  q.Close();
  q.Params().Set("codrelatorio", Chave(codrelatorio));
  q.Open();
}

// An open list shows the row just written.
void MostrarGravado(ds::Query& lista, const char* chave, int codigo) {
  // The statement has already written the row, so a closed list needs nothing: it will read the
  // row when it is next opened.
  if (!lista.Active()) return;
  // Refresh must come before Locate, since a row just inserted by a separate statement is not yet
  // among the rows the list holds.
  lista.Refresh();
  lista.Locate(chave, {Chave(codigo)});
}

}  // namespace

// Every query is bound to the connection received, which is held by reference and must therefore
// outlive this object.
TDMRelatorio::TDMRelatorio(db::Connection& c)
    : conexao(c),
      QListaRelatorio(c),
      TabRelatorio(c),
      TabCampo(c),
      QListaFiltro(c),
      QListaOrdenacao(c),
      QListaCampoCalcular(c),
      QListaCamposFiltro(c),
      QListaCamposOrdenacao(c) {
  // The date comes back as DD/MM/YYYY text, fit for display; TabRelatorio reads the same column
  // unformatted. The :modulo parameter has to be set by whoever opens the list.
  QListaRelatorio.SetSQL(
      "select codrelatorio, nomerelatorio, modulo, orientacao, numerorelatorio, arquivorelatorio, "
      "to_char(datarelatorio, 'DD/MM/YYYY') as datarelatorio, zebrado from relatorio where modulo = :modulo "
      "order by codrelatorio");
  QListaRelatorio.SetCachedUpdates(true);
  QListaRelatorio.SetKeyFields({"codrelatorio"});
  QListaRelatorio.DeclareField("codrelatorio", ds::FieldDeclaration().Label("Código").Width(10));
  QListaRelatorio.DeclareField("nomerelatorio", ds::FieldDeclaration().Label("Nome Relatório").Width(50));
  QListaRelatorio.DeclareField("orientacao", ds::FieldDeclaration().Label("Orientação").Width(25));
  for (const char* f : {"modulo", "numerorelatorio", "arquivorelatorio", "zebrado"})
    QListaRelatorio.DeclareField(f, ds::FieldDeclaration().Visible(false));
  QListaRelatorio.DeclareField("datarelatorio", ds::FieldDeclaration().Label("Data Criação").Visible(false));

  TabRelatorio.SetSQL(
      "select codrelatorio, nomerelatorio, modulo, orientacao, numerorelatorio, arquivorelatorio, datarelatorio, "
      "tamanhofonte, zebrado from relatorio where codrelatorio = :codrelatorio");
  TabRelatorio.SetUpdateTable("relatorio", {"codrelatorio"});
  TabRelatorio.SetCachedUpdates(true);
  TabRelatorio.SetDrawDefaults(true);
  TabRelatorio.DeclareField("codrelatorio", ds::FieldDeclaration().Label("Código").Required(true));
  TabRelatorio.DeclareField("nomerelatorio", ds::FieldDeclaration().Label("Nome Relatório").Required(true));

  // posicao can repeat, so the column's code breaks ties and the order stays the same from one
  // refresh to the next. Mover relies on this order when it tells the first and last rows by
  // record number.
  TabCampo.SetSQL(
      "select codrelatoriocampo, codrelatorio, campo, caption, posicao, visivel, largura, totalizar, tipocampo, "
      "alinhamento, formula, formato from relatoriocampo where codrelatorio = :codrelatorio order by posicao, "
      "codrelatoriocampo");
  TabCampo.SetUpdateTable("relatoriocampo", {"codrelatoriocampo"});
  TabCampo.SetDrawDefaults(true);
  TabCampo.DeclareField("visivel", ds::FieldDeclaration().Label("Visível"));
  TabCampo.DeclareField("caption", ds::FieldDeclaration().Label("Campo"));

  QListaFiltro.SetSQL("select * from relatoriofiltro where codrelatorio = :codrelatorio order by codrelatoriofiltro");
  QListaFiltro.SetKeyFields({"codrelatoriofiltro"});
  QListaFiltro.DeclareField("caption", ds::FieldDeclaration().Label("Campo").Width(17));
  QListaFiltro.DeclareField("filtro", ds::FieldDeclaration().Label("Filtro").Width(13));
  QListaFiltro.DeclareField("valorpadrao", ds::FieldDeclaration().Label("Valor Padrao").Width(23));

  // decrescentetexto is computed for display. A null decrescente falls to the else branch and
  // shows 'Não', in agreement with LerOrdenacao, which reads null as ascending.
  QListaOrdenacao.SetSQL(
      "select codrelatorioordenacao, codrelatorio, campo, caption, decrescente, posicao, "
      "case when decrescente then 'Sim' else 'Não' end as decrescentetexto from relatorioordenacao "
      "where codrelatorio = :codrelatorio order by posicao, codrelatorioordenacao");
  QListaOrdenacao.SetKeyFields({"codrelatorioordenacao"});
  QListaOrdenacao.DeclareField("caption", ds::FieldDeclaration().Label("Campo").Width(26));
  QListaOrdenacao.DeclareField("decrescentetexto", ds::FieldDeclaration().Label("Decrescente"));
  QListaOrdenacao.DeclareField("posicao", ds::FieldDeclaration().Label("Sequência"));

  // Calculated columns have the type 'Calculado' and so are not listed here: the columns offered
  // for a formula are stored numeric ones.
  QListaCampoCalcular.SetSQL(
      "select codrelatoriocampo, campo, caption from relatoriocampo where codrelatorio = :codrelatorio and "
      "tipocampo in ('TFloatField', 'TIntegerField') and visivel order by caption");
  // Hidden columns are offered too, as a report may be filtered by a field it does not print; the
  // sort key list below does ask for visivel. A row with a null tipocampo is left out of both,
  // because "not in" gives null for it.
  QListaCamposFiltro.SetSQL(
      "select codrelatoriocampo, campo, caption, tipocampo from relatoriocampo where codrelatorio = :codrelatorio "
      "and tipocampo not in ('TBooleanField', 'Calculado') order by caption");
  QListaCamposOrdenacao.SetSQL(
      "select codrelatoriocampo, campo, caption from relatoriocampo where codrelatorio = :codrelatorio and visivel "
      "and tipocampo not in ('TBooleanField', 'Calculado') order by caption");
}

// Returns the shared instance, rebuilding it when the main connection's serial has changed.
// Rebuilding destroys the former object and its queries, so callers should ask again rather than
// keep the reference across a change of connection.
TDMRelatorio& TDMRelatorio::CriarDM() {
  static std::unique_ptr<TDMRelatorio> dm;
  static std::uint64_t serial = 0;
  // A new main connection (another company activated) gets queries of its own.
  if (!dm || serial != GetConn().serial()) {
    // The serial is recorded after construction succeeds. If the constructor throws, both statics
    // keep their old values and the next call tries again.
    dm = std::make_unique<TDMRelatorio>(GetConn());
    serial = GetConn().serial();
  }
  return *dm;
}

// Opens what defines the report. The three lists of columns to choose from are not touched here;
// they are opened one by one through ReabrirLista.
void TDMRelatorio::AbreDefinicoesRelatorio(int codrelatorio) {
  Reabrir(TabCampo, codrelatorio);
  Reabrir(QListaFiltro, codrelatorio);
  Reabrir(QListaOrdenacao, codrelatorio);
}

// The list's SQL must name :codrelatorio, which rules out QListaRelatorio, whose parameter is
// :modulo.
void TDMRelatorio::ReabrirLista(ds::Query& lista, int codrelatorio) { Reabrir(lista, codrelatorio); }

// Hands the caller a query of its own, so searching does not move the cursor of QListaRelatorio.
// It comes back closed with :modulo already set; the caller opens it and must let go of it before
// the connection ends.
std::unique_ptr<ds::Query> TDMRelatorio::NovaPesquisaRelatorio(const std::string& modulo) {
  auto q = std::make_unique<ds::Query>(conexao);
  q->SetSQL(
      "select codrelatorio, nomerelatorio, modulo, orientacao, numerorelatorio, arquivorelatorio, "
      "to_char(datarelatorio, 'DD/MM/YYYY') as datarelatorio from relatorio where modulo = :modulo order by codrelatorio");
  q->SetCachedUpdates(true);
  q->Params().Set("modulo", db::Value(modulo));
  q->DeclareField("codrelatorio", ds::FieldDeclaration().Label("Código"));
  q->DeclareField("nomerelatorio", ds::FieldDeclaration().Label("Nome Relatório"));
  q->DeclareField("orientacao", ds::FieldDeclaration().Label("Orientação"));
  return q;
}

// Both codes are in the condition, so a column code belonging to another report gives nullopt
// instead of that report's formula.
std::optional<TDMRelatorio::TCampoCalculado> TDMRelatorio::LerCampoCalculado(int codrelatorio, int codrelatoriocampo) {
  const db::Result r = conexao.Execute(
      "select caption, formula from relatoriocampo where codrelatorio = :r and codrelatoriocampo = :c",
      {{"r", Chave(codrelatorio)}, {"c", Chave(codrelatoriocampo)}});
  if (r.rowCount() == 0) return std::nullopt;
  return TCampoCalculado{r.field(0, 0).AsText(), r.field(0, 1).AsText()};
}

// Formulas name columns by caption ignoring letter case, so "Valor Frete" and "valor frete" in one
// report would be ambiguous. The column being edited is excluded by its code; for a new column the
// code is 0, which excludes none of the stored ones. count(*) gives one row even when nothing
// matches, so reading field(0, 0) needs no check.
bool TDMRelatorio::CaptionEmUso(int codrelatorio, int codrelatoriocampo, const std::string& caption) {
  return conexao
             .Execute("select count(*) from relatoriocampo where codrelatorio = :r and codrelatoriocampo <> :c and "
                      "lower(caption) = lower(:caption)",
                      {{"r", Chave(codrelatorio)}, {"c", Chave(codrelatoriocampo)}, {"caption", caption}})
             .field(0, 0)
             .AsInt64() > 0;
}

// Inserts or updates according to the code, then moves TabCampo to the row. It does not check the
// caption or the formula itself: CaptionEmUso and TAvaliadorFormula::Valida answer those
// questions.
int TDMRelatorio::GravarCampoCalculado(int codrelatorio, int codrelatoriocampo, const std::string& caption,
                                       const std::string& formula) {
  const db::Value rel = Chave(codrelatorio);
  if (codrelatoriocampo > 0) {
    // Only the heading and the formula change; position, width and visibility stay as the user
    // left them.
    conexao.Execute(
        "update relatoriocampo set caption = :caption, formula = :formula where codrelatorio = :r and "
        "codrelatoriocampo = :c",
        {{"caption", caption}, {"formula", formula}, {"r", rel}, {"c", Chave(codrelatoriocampo)}});
  } else {
    // The new position is worked out inside the insert. With columns at 0 to 4, max(posicao) + 1
    // gives 5; with no columns the aggregate still returns one row, its max is null, and coalesce
    // gives 0. campo is left empty because a calculated column has no field behind it.
    codrelatoriocampo =
        conexao
            .Execute(
                "insert into relatoriocampo (codrelatorio, campo, caption, tipocampo, largura, posicao, formula) "
                "select :r, '', :caption, 'Calculado', 65, coalesce(max(posicao) + 1, 0), :formula from relatoriocampo "
                "where codrelatorio = :r returning codrelatoriocampo",
                {{"r", rel}, {"caption", caption}, {"formula", formula}})
            .field(0, 0)
            .AsInt32();
  }
  MostrarGravado(TabCampo, "codrelatoriocampo", codrelatoriocampo);
  return codrelatoriocampo;
}

// The caption is not read back, although GravarFiltro stores one: it is passed in separately on
// each write.
std::optional<TDMRelatorio::TFiltro> TDMRelatorio::LerFiltro(int codrelatorio, int codrelatoriofiltro) {
  const db::Result r = conexao.Execute(
      "select campo, filtro, valorpadrao, tipocampo from relatoriofiltro where codrelatorio = :codrelatorio and "
      "codrelatoriofiltro = :codrelatoriofiltro",
      {{"codrelatorio", Chave(codrelatorio)}, {"codrelatoriofiltro", Chave(codrelatoriofiltro)}});
  if (r.rowCount() == 0) return std::nullopt;
  return TFiltro{r.field(0, 0).AsText(), r.field(0, 1).AsText(), r.field(0, 2).AsText(), r.field(0, 3).AsText()};
}

int TDMRelatorio::GravarFiltro(int codrelatorio, int codrelatoriofiltro, const TFiltro& filtro,
                               const std::string& caption) {
  // One parameter set serves both statements. The insert does not name :codrelatoriofiltro, so the
  // 0 of a new filter is not written anywhere.
  const db::Params p{{"codrelatorio", Chave(codrelatorio)},
                     {"codrelatoriofiltro", Chave(codrelatoriofiltro)},
                     {"campo", filtro.campo},
                     {"caption", caption},
                     {"filtro", filtro.filtro},
                     {"valorpadrao", filtro.valorpadrao},
                     {"tipocampo", filtro.tipocampo}};
  if (codrelatoriofiltro > 0) {
    conexao.Execute(
        "update relatoriofiltro set campo = :campo, caption = :caption, filtro = :filtro, valorpadrao = :valorpadrao, "
        "tipocampo = :tipocampo where codrelatorio = :codrelatorio and codrelatoriofiltro = :codrelatoriofiltro",
        p);
  } else {
    // "returning" yields the code generated for the row, which the list needs to locate it and the
    // caller needs for later edits.
    codrelatoriofiltro = conexao
                             .Execute("insert into relatoriofiltro (codrelatorio, campo, caption, filtro, valorpadrao, "
                                      "tipocampo) values (:codrelatorio, :campo, :caption, :filtro, :valorpadrao, "
                                      ":tipocampo) returning codrelatoriofiltro",
                                      p)
                             .field(0, 0)
                             .AsInt32();
  }
  MostrarGravado(QListaFiltro, "codrelatoriofiltro", codrelatoriofiltro);
  return codrelatoriofiltro;
}

std::optional<TDMRelatorio::TOrdenacao> TDMRelatorio::LerOrdenacao(int codrelatorio, int codrelatorioordenacao) {
  const db::Result r = conexao.Execute(
      "select campo, decrescente from relatorioordenacao where codrelatorio = :r and codrelatorioordenacao = :c",
      {{"r", Chave(codrelatorio)}, {"c", Chave(codrelatorioordenacao)}});
  if (r.rowCount() == 0) return std::nullopt;
  // The null test comes first, so a key with no direction stored reads as ascending.
  return TOrdenacao{r.field(0, 0).AsText(), !r.field(0, 1).IsNull() && r.field(0, 1).AsBool()};
}

// Changing a key keeps its place in the sort sequence, because the update leaves posicao alone;
// places are changed through Mover.
int TDMRelatorio::GravarOrdenacao(int codrelatorio, int codrelatorioordenacao, const TOrdenacao& ordenacao,
                                  const std::string& caption) {
  const db::Params p{{"r", Chave(codrelatorio)},
                     {"c", Chave(codrelatorioordenacao)},
                     {"campo", ordenacao.campo},
                     {"caption", caption},
                     {"decrescente", ordenacao.decrescente}};
  if (codrelatorioordenacao > 0) {
    conexao.Execute(
        "update relatorioordenacao set campo = :campo, caption = :caption, decrescente = :decrescente "
        "where codrelatorio = :r and codrelatorioordenacao = :c",
        p);
  } else {
    // Same numbering as for calculated columns: keys at 0 and 1 put the new one at 2, and the
    // first key of a report gets 0.
    codrelatorioordenacao =
        conexao
            .Execute("insert into relatorioordenacao (codrelatorio, campo, caption, decrescente, posicao) select :r, "
                     ":campo, :caption, :decrescente, coalesce(max(posicao) + 1, 0) from relatorioordenacao where "
                     "codrelatorio = :r returning codrelatorioordenacao",
                     p)
            .field(0, 0)
            .AsInt32();
  }
  MostrarGravado(QListaOrdenacao, "codrelatorioordenacao", codrelatorioordenacao);
  return codrelatorioordenacao;
}

// Deletes by key with a direct statement rather than through the data set, then brings the list up
// to date. No transaction is opened, as there is a single statement.
void TDMRelatorio::ExcluirLinha(ds::DataSet& lista, const std::string& tabela, const std::string& chave) {
  // A pending edit is written first, so the list is out of its editing state before it is moved
  // and refreshed.
  if (lista.Editing()) lista.Post();
  const db::Value cod = lista.FieldByName(chave).Value();
  // Table and key are the designer's own constants.
  conexao.Execute("delete from " + tabela + " where " + chave + " = :chave", {{"chave", cod}});
  std::optional<db::Value> anterior;
  // RecNo counts from 1. Deleting row 3 steps back to row 2, remembers its key and returns to it
  // after the refresh; deleting row 1 leaves nothing to remember, and the position is whatever
  // Refresh gives.
  if (lista.RecNo() > 1) {
    lista.Prior();
    anterior = lista.FieldByName(chave).Value();
  }
  lista.Refresh();
  if (anterior) lista.Locate(chave, {*anterior});
}

// All the report's columns go, calculated ones included, and the new rows get new codes, so a
// column code read earlier no longer applies. Filters and sort keys are left alone; they hold
// field names, not column codes.
void TDMRelatorio::CarregaCamposRelatorio(int codrelatorio, const std::vector<kit::TColunaGrid>& colunas,
                                          const ds::DataSet& dados) {
  // The edit is cancelled rather than posted, because the row it belongs to is about to be
  // deleted.
  if (TabCampo.Editing()) TabCampo.Cancel();
  {
    // The block ends the transaction before TabCampo is reopened below, so the list reads the
    // committed columns.
    db::Transaction t(conexao);
    conexao.Execute("delete from relatoriocampo where codrelatorio = :codrelatorio", {{"codrelatorio", Chave(codrelatorio)}});
    for (std::size_t i = 0; i < colunas.size(); ++i) {
      const auto& c = colunas[i];
      // A negative index means the grid column has no field in the data set. It is then stored as
      // a TStringField under the grid's own title, with the format "Nenhuma".
      const int f = dados.FindField(c.campo.toStdString());
      const std::string tipo = f >= 0 ? dados.Fields(f).ClassName() : std::string("TStringField");
      const std::string caption = f >= 0 ? dados.Fields(f).displayLabel() : c.titulo.toStdString();
      // Both tests are needed: a currency flag on a field of another class does not give the money
      // format.
      const bool moeda = f >= 0 && dados.Fields(f).currency() && tipo == "TFloatField";
      conexao.Execute(
          "insert into relatoriocampo (codrelatorio, campo, caption, posicao, visivel, largura, tipocampo, formato) "
          "values (:codrelatorio, :campo, :caption, :posicao, :visivel, :largura, :tipocampo, :formato)",
          {{"codrelatorio", Chave(codrelatorio)},
           {"campo", c.campo.toStdString()},
           {"caption", caption},
           {"posicao", Chave(static_cast<int>(i))},
           {"visivel", c.visivel},
           {"largura", static_cast<double>(c.largura)},
           {"tipocampo", tipo},
           {"formato", std::string(moeda ? "R$ 2 Casas Decimais" : "Nenhuma")}});
    }
    t.Commit();
  }
  Reabrir(TabCampo, codrelatorio);
  TabCampo.First();
}

// With comRegistro false the relatorio row stays and only its definitions are emptied; historico
// then has no effect. Open queries are not refreshed here.
void TDMRelatorio::ExcluirRelatorio(int codrelatorio, bool comRegistro, bool historico) {
  db::Transaction t(conexao);
  const db::Params p{{"codrelatorio", Chave(codrelatorio)}};
  if (comRegistro) {
    // The audit entry is written from TabRelatorio before the row is deleted, and inside the
    // transaction, so the entry and the deletion stand or fall together.
    if (historico)
      THistoricoRegistro::GravaHistoricoRegistro(conexao, TabRelatorio, "Relatório", "relatorio", codrelatorio, 0,
                                                 TTipoAlteracao::Exclusao);
    conexao.Execute("delete from relatorio where codrelatorio = :codrelatorio", p);
  }
  conexao.Execute("delete from relatoriocampo where codrelatorio = :codrelatorio", p);
  conexao.Execute("delete from relatoriofiltro where codrelatorio = :codrelatorio", p);
  conexao.Execute("delete from relatorioordenacao where codrelatorio = :codrelatorio", p);
  t.Commit();
}

// Swaps positions with two relative updates and keeps the cursor on the moved row. The list must
// select codrelatorio and posicao besides its key, since all three are read from the current row.
bool TDMRelatorio::Mover(ds::Query& lista, const std::string& tabela, const std::string& chave, bool subir) {
  if (!lista.Active() || lista.IsEmpty()) return false;
  if (lista.Editing()) lista.Post();
  // Record numbers decide whether there is room to move: the first row cannot go up, nor the last
  // one down.
  if (subir ? lista.RecNo() <= 1 : lista.RecNo() >= lista.RecordCount()) return false;
  const db::Value cod = lista.FieldByName(chave).Value();
  const db::Value rel = lista.FieldByName("codrelatorio").Value();
  const db::Value pos = lista.FieldByName("posicao").Value();
  // Table and key names are this module's own constants, never outside text.
  {
    db::Transaction t(conexao);
    // The neighbour moves first. Going up from 3, the row at 2 becomes 3, then the current row
    // becomes 2. In the reverse order the current row, already at 2, would match this condition
    // too and be sent back to 3. Where several rows share the neighbouring position, they all
    // move.
    conexao.Execute("update " + tabela + " set posicao = posicao " + (subir ? "+" : "-") +
                        " 1 where codrelatorio = :codrelatorio and posicao = :posicao " + (subir ? "-" : "+") + " 1",
                    {{"codrelatorio", rel}, {"posicao", pos}});
    // The row is addressed by key, because at this point it shares its position with the
    // neighbour. Across a gap, say positions 3 and 5, the first update matches nothing and this
    // one takes 5 to 4.
    conexao.Execute("update " + tabela + " set posicao = posicao " + (subir ? "-" : "+") + " 1 where " + chave +
                        " = :chave",
                    {{"chave", cod}});
    t.Commit();
  }
  lista.Refresh();
  lista.Locate(chave, {cod});
  return true;
}

// Covers the calculated columns too, as the condition is the report alone. The statement bypasses
// TabCampo, hence the refresh.
void TDMRelatorio::MarcarTodos(int codrelatorio, bool visivel) {
  conexao.Execute("update relatoriocampo set visivel = :visivel where codrelatorio = :codrelatorio",
                  {{"visivel", visivel}, {"codrelatorio", Chave(codrelatorio)}});
  TabCampo.Refresh();
}

// A null visivel counts as unticked. Remaining positions are not renumbered: deleting 1 and 2 out
// of 0 to 3 leaves 0 and 3, and the last column then needs three moves up to become first.
void TDMRelatorio::ExcluirNaoMarcados(int codrelatorio) {
  conexao.Execute("delete from relatoriocampo where codrelatorio = :codrelatorio and not coalesce(visivel, false)",
                  {{"codrelatorio", Chave(codrelatorio)}});
  TabCampo.Refresh();
}

// Integer columns cannot be totalled, although QListaCampoCalcular offers them for formulas.
bool TDMRelatorio::PermiteTotalizar(const std::string& tipo) { return tipo == "TFloatField" || tipo == "Calculado"; }

// The words are stored with the filter and interpreted when the report runs.
// TDadosRelatorio::Condicao compares those of the last list literally, so a word changed here must
// change there too, and filters already stored keep the old one. Dates are not offered
// "Diferente", and any class not named here gets the text operators.
std::vector<std::string> TDMRelatorio::Operadores(const std::string& tipo) {
  if (tipo == "TIntegerField" || tipo == "TFloatField")
    return {"Maior ou Igual", "Menor ou Igual", "Maior", "Menor", "Igual", "Diferente"};
  if (tipo == "TDateField") return {"Igual", "Menor ou Igual", "Menor", "Maior", "Maior ou Igual"};
  return {"Igual", "Diferente", "Contém", "Não Contém"};
}

}  // namespace app::reports
