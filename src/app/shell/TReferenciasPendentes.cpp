/*
 * Finds the foreign keys the catalogue marks as not validated, counts the rows that break each
 * one, and either validates the key or collects a sample of those rows. One from/where text is
 * built per key and serves the count, the recount and the listing, so the three agree on what a
 * broken row is. The list of keys is read first; each key is then handled by itself with further
 * queries. The message is built apart, from the returned record alone, without the connection.
 */
#include "app/shell/TReferenciasPendentes.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace app {

namespace db = platform::db;

namespace {

// One pending key as the catalogue gives it. The oids stay text and go back as bound parameters
// cast to oid; the names are unquoted and must be quoted wherever they enter SQL.
struct Definicao {
  std::string oid, tabelaOid, esquema, tabela, nome, esquemaReferido, tabelaReferida;
};

// A catalogue name as an SQL text literal.
std::string Literal(const std::string& s) {
  // A quote inside the name is doubled, or it would end the literal early: d'agua becomes
  // 'd''agua'.
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
  return r + "'";
}

// Schema and table are quoted one by one; quoted together, the dot would become part of a single
// name.
std::string Qualificado(db::Connection& c, const std::string& esquema, const std::string& tabela) {
  return c.QuoteIdentifier(esquema) + "." + c.QuoteIdentifier(tabela);
}

// The rows of the table that break the key: every column of it filled (a null
// column exempts the row) and no referenced row with those values.
std::string RegrasQuebra(db::Connection& c, const Definicao& d, const std::vector<std::string>& colunas,
                         const std::vector<std::string>& referidas) {
  // Both lists must have the same length and order, as referidas[i] is what colunas[i] points at.
  // Leaving quoting aside, a key (a, b) to (x, y) gives "t.a is not null and t.b is not null" in
  // onde and "r.x = t.a and r.y = t.b" in casa.
  std::string onde, casa;
  for (std::size_t i = 0; i < colunas.size(); ++i) {
    const std::string coluna = "t." + c.QuoteIdentifier(colunas[i]);
    onde += (i > 0 ? " and " : "") + coluna + " is not null";
    casa += (i > 0 ? " and r." : "r.") + c.QuoteIdentifier(referidas[i]) + " = " + coluna;
  }
  // Starts with a blank so that a select list can be put straight before it. The callers' select
  // lists and order by depend on the alias t.
  return " from " + Qualificado(c, d.esquema, d.tabela) + " t where " + onde + " and not exists (select 1 from " +
         Qualificado(c, d.esquemaReferido, d.tabelaReferida) + " r where " + casa + ")";
}

}  // namespace

std::vector<TReferenciasPendentes::Chave> TReferenciasPendentes::ValidarOuListar(db::Connection& conexao) {
  const db::Result pendentes = conexao.ExecuteRaw(
      "select c.oid::text, c.conrelid::text, n.nspname, t.relname, c.conname, rn.nspname, r.relname from pg_constraint c "
      "join pg_class t on t.oid = c.conrelid join pg_namespace n on n.oid = t.relnamespace "
      "join pg_class r on r.oid = c.confrelid join pg_namespace rn on rn.oid = r.relnamespace "
      "where c.contype = 'f' and not c.convalidated order by n.nspname, t.relname, c.conname");
  std::vector<Chave> chaves;
  for (int i = 0; i < pendentes.rowCount(); ++i) {
    const Definicao d{pendentes.field(i, 0).AsText(), pendentes.field(i, 1).AsText(), pendentes.field(i, 2).AsText(),
                      pendentes.field(i, 3).AsText(), pendentes.field(i, 4).AsText(), pendentes.field(i, 5).AsText(),
                      pendentes.field(i, 6).AsText()};
    Chave chave;
    chave.tabela = d.tabela;
    chave.nome = d.nome;
    chave.tabelaReferida = d.tabelaReferida;
    std::vector<std::string> referidas;
    // unnest walks both arrays in step, so conkey {3,5} with confkey {1,2} gives the pairs (3,1)
    // and (5,2). Ordering by the ordinality keeps the key's own column order.
    const db::Result pares = conexao.Execute(
        "select a.attname, ra.attname from pg_constraint c "
        "cross join unnest(c.conkey, c.confkey) with ordinality as k(coluna, referida, ordem) "
        "join pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.coluna "
        "join pg_attribute ra on ra.attrelid = c.confrelid and ra.attnum = k.referida "
        "where c.oid = cast(:oid as oid) order by k.ordem",
        {{"oid", d.oid}});
    for (int j = 0; j < pares.rowCount(); ++j) {
      chave.colunas.push_back(pares.field(j, 0).AsText());
      referidas.push_back(pares.field(j, 1).AsText());
    }
    // A key dropped since the first query has no pairs. Going on would build a where clause with
    // no condition before its "and", so the key is left out of the result.
    if (chave.colunas.empty()) continue;
    const std::string quebra = RegrasQuebra(conexao, d, chave.colunas, referidas);
    // The full count, not held to kMaximoLinhas.
    chave.linhasQuebradas = conexao.ExecuteRaw("select count(*)" + quebra).field(0, 0).AsInt64();
    // The count only decides whether to try: the server checks the rows itself while validating,
    // so a row broken after the count makes the statement fail.
    if (chave.linhasQuebradas == 0) {
      try {
        (void)conexao.ExecuteRaw("alter table " + Qualificado(conexao, d.esquema, d.tabela) + " validate constraint " +
                                 conexao.QuoteIdentifier(d.nome));
        chave.validada = true;
      } catch (const db::DbError& e) {
        // Without a connection the recount could not run either. After another failure the recount
        // may be 0; the key is still returned as unvalidated, then with no rows listed.
        if (e.kind() == db::DbError::Kind::ConnectionLost) throw;
        // A row broke it meanwhile: listed below, tried again next time.
        chave.linhasQuebradas = conexao.ExecuteRaw("select count(*)" + quebra).field(0, 0).AsInt64();
      }
    }
    if (!chave.validada) {
      // Each row by its primary key (its physical place without one) and the columns that point at nothing.
      const db::Result chavePrimaria = conexao.Execute(
          "select a.attname from pg_index x join pg_attribute a on a.attrelid = x.indrelid and a.attnum = any(x.indkey) "
          "where x.indrelid = cast(:oid as oid) and x.indisprimary "
          "order by array_position(cast(x.indkey as int2[]), a.attnum)",
          {{"oid", d.tabelaOid}});
      // In the order of the index, not of the table's columns, so the listing sorts as the primary
      // key does.
      std::vector<std::string> identifica;
      for (int j = 0; j < chavePrimaria.rowCount(); ++j) identifica.push_back(chavePrimaria.field(j, 0).AsText());
      // Builds one text per row. With primary key codparticipante and key column codcidade, a row
      // reads "codparticipante 12, codcidade 999".
      std::string texto = "concat_ws(', '";
      std::string ordem;
      if (identifica.empty()) {
        // A ctid changes when the row is updated, so it identifies the row only until then.
        texto += ", 'ctid ' || t.ctid::text";
        ordem = "t.ctid";
      }
      for (const auto& coluna : identifica) {
        texto += ", " + Literal(coluna + " ") + " || coalesce(t." + conexao.QuoteIdentifier(coluna) + "::text, 'null')";
        ordem += (ordem.empty() ? "t." : ", t.") + conexao.QuoteIdentifier(coluna);
      }
      // No coalesce here: the where clause lets through only rows with all these columns filled. A
      // column that is also in the primary key appears twice.
      for (const auto& coluna : chave.colunas)
        texto += ", " + Literal(coluna + " ") + " || t." + conexao.QuoteIdentifier(coluna) + "::text";
      texto += ")";
      // ordem has at least one term by now, either ctid or a primary key column, and it makes the
      // limited sample repeatable.
      const db::Result linhas = conexao.ExecuteRaw("select " + texto + quebra + " order by " + ordem + " limit " +
                                                   std::to_string(kMaximoLinhas));
      for (int j = 0; j < linhas.rowCount(); ++j) chave.linhas.push_back(linhas.field(j, 0).AsText());
    }
    // Validated keys are returned too; the caller tells them apart by validada.
    chaves.push_back(std::move(chave));
  }
  return chaves;
}

// Meant for a key with validada false; the wording says so without checking it.
std::string TReferenciasPendentes::Texto(const Chave& chave) {
  std::string colunas;
  for (const auto& c : chave.colunas) colunas += (colunas.empty() ? "" : ", ") + c;
  std::string texto = "Referência sem validar: " + chave.tabela + " (" + colunas + ") -> " + chave.tabelaReferida +
                      ", chave " + chave.nome + ". " + std::to_string(chave.linhasQuebradas) +
                      (chave.linhasQuebradas == 1 ? " registro aponta" : " registros apontam") +
                      " para o que não existe em " + chave.tabelaReferida +
                      "; nada foi excluído, e a chave é validada quando forem corrigidos:";
  for (const auto& linha : chave.linhas) texto += "\r\n  " + chave.tabela + ": " + linha;
  // With 73 broken rows and 50 listed, the last line says 23 more. Count and listing are separate
  // queries, so a listing as long as the count or longer adds no such line.
  if (chave.linhasQuebradas > static_cast<std::int64_t>(chave.linhas.size()))
    texto += "\r\n  ... e mais " + std::to_string(chave.linhasQuebradas - static_cast<std::int64_t>(chave.linhas.size()));
  return texto;
}

}  // namespace app
