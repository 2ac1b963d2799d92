/*
 * Asks the catalogue which foreign keys would refuse the delete of a row, counts the rows behind
 * them and words the result as one sentence. Usos groups the keys by using table, runs one count
 * per table and sorts the counts by position in kUsuarios. Mensagem then takes the names from the
 * two fixed lists below. A table missing from those lists is still counted and gets a generic
 * name.
 */
#include "app/shell/TUsoRegistro.h"

#include <algorithm>
#include <map>

#include "platform/db/Connection.h"

namespace app {

namespace db = platform::db;

namespace {

// The row a delete was refused for, as the message names it.
struct Registro {
  const char* tabela;
  const char* nome;
  // The gender of nome, which picks "usada" or "usado".
  bool feminino;
};
constexpr Registro kRegistros[] = {
    {"cidade", "Cidade", true},
    {"participante", "Participante", false},
    {"planoconta", "Conta", true},
    {"tipooperacao", "Tipo de operação", false},
    {"cfop", "CFOP", false},
    {"modeloserie", "Série", true},
    {"veiculomdfe", "Veículo", false},
    {"centrocusto", "Centro de custo", false},
    {"banco", "Banco", false},
    {"contabanco", "Conta bancária", true},
    {"regimetributario", "Regime tributário", false},
    {"funcionario", "Funcionário", false},
    {"cliente", "Cliente", false},
    {"formapagamento", "Forma de pagamento", true},
    {"cte", "CT-e", false},
    {"boleto", "Boleto", false},
    {"contasareceber", "Conta a receber", true},
    {"ordenacao", "Ordenação", true},
    {"relatorio", "Relatório", false},
};

// The rows that use it, in the order the message names them.
struct Usuario {
  // Compared with the bare table name, without its schema, as Usos returns it.
  const char* tabela;
  const char* singular;
  const char* plural;
};
// The order of these entries is the order in the message, so moving one changes the text users
// read. Tables not listed come after them, by name.
constexpr Usuario kUsuarios[] = {
    {"participante", "participante", "participantes"},
    {"cliente", "cliente", "clientes"},
    {"emitente", "emitente", "emitentes"},
    {"banco", "banco", "bancos"},
    {"funcionario", "funcionário", "funcionários"},
    {"cte", "CT-e", "CT-e"},
    {"infodocanterior", "documento anterior de CT-e", "documentos anteriores de CT-e"},
    {"qtdcargacet", "quantidade de carga de CT-e", "quantidades de carga de CT-e"},
    {"cte_cce", "carta de correção", "cartas de correção"},
    {"planoconta", "conta do plano de contas", "contas do plano de contas"},
    {"contabanco", "conta bancária", "contas bancárias"},
    {"cfop", "CFOP", "CFOP"},
    {"livrocaixa", "lançamento do livro caixa", "lançamentos do livro caixa"},
    {"contasareceber", "conta a receber", "contas a receber"},
    {"boleto", "boleto", "boletos"},
    {"vinculocrboleto", "vínculo de boleto", "vínculos de boleto"},
    {"historicoregistro", "registro do histórico", "registros do histórico"},
    {"ordenacaocampo", "campo de ordenação", "campos de ordenação"},
};

std::size_t Posicao(const std::string& tabela) {
  const auto* u = std::find_if(std::begin(kUsuarios), std::end(kUsuarios),
                               [&](const Usuario& x) { return tabela == x.tabela; });
  // For a table not listed this is the size of the array: it sorts last, and Quantidade reads it
  // as "no entry".
  return static_cast<std::size_t>(u - std::begin(kUsuarios));
}

std::string Quantidade(const TUsoRegistro::Uso& uso) {
  // {"cte", 2} gives "2 CT-e"; a table xyz with no entry and one row gives "1 registro de xyz".
  const std::size_t i = Posicao(uso.tabela);
  const bool um = uso.linhas == 1;
  std::string nome;
  if (i < std::size(kUsuarios)) nome = um ? kUsuarios[i].singular : kUsuarios[i].plural;
  else nome = (um ? "registro de " : "registros de ") + uso.tabela;
  return std::to_string(uso.linhas) + " " + nome;
}

}  // namespace

// A table name the server cannot resolve makes to_regclass null; no key then matches, and the
// result is empty instead of an error.
std::vector<TUsoRegistro::Uso> TUsoRegistro::Usos(db::Connection& conexao, std::string_view tabela,
                                                  std::string_view campoChave, std::int64_t chave) {
  // The single-column keys that point at that column of the table and keep
  // their rows from losing it ('a' no action, 'r' restrict).
  const db::Result chaves = conexao.Execute(
      "select n.nspname, t.relname, a.attname from pg_constraint c "
      "join pg_class t on t.oid = c.conrelid join pg_namespace n on n.oid = t.relnamespace "
      "join pg_attribute a on a.attrelid = c.conrelid and a.attnum = c.conkey[1] "
      "join pg_attribute r on r.attrelid = c.confrelid and r.attnum = c.confkey[1] "
      "where c.contype = 'f' and c.confrelid = to_regclass(:tabela) and cardinality(c.confkey) = 1 "
      "and r.attname = :chave and c.confdeltype in ('a', 'r') order by n.nspname, t.relname, a.attname",
      {{"tabela", std::string(tabela)}, {"chave", std::string(campoChave)}});
  // The columns of each using table, so that a row counts once per table.
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> colunas;
  // Two keys of one table fall into the same entry, so a table with columns a and b pointing at
  // the row is queried once, with both.
  for (int i = 0; i < chaves.rowCount(); ++i)
    colunas[{chaves.field(i, 0).AsText(), chaves.field(i, 1).AsText()}].push_back(chaves.field(i, 2).AsText());
  std::vector<Uso> usos;
  for (const auto& [onde, lista] : colunas) {
    // Names cannot be bound as parameters, so they are quoted into the text, while the value is
    // bound. For columns a and b the condition is "(u.a = :chave or u.b = :chave)", and a row
    // matching both counts once.
    std::string sql = "select count(*) from " + conexao.QuoteIdentifier(onde.first) + "." +
                      conexao.QuoteIdentifier(onde.second) + " u where (";
    for (std::size_t i = 0; i < lista.size(); ++i)
      sql += (i > 0 ? " or u." : "u.") + conexao.QuoteIdentifier(lista[i]) + " = :chave";
    // The parentheses matter: "and" binds tighter than "or", so the test added next would
    // otherwise apply to the last column only. "is distinct from" also keeps a row whose key
    // column is null, which "<>" would drop.
    sql += ")";
    // A row that points at itself goes with it.
    if (onde.second == tabela) sql += " and u." + conexao.QuoteIdentifier(campoChave) + " is distinct from :chave";
    const std::int64_t n = conexao.Execute(sql, {{"chave", chave}}).field(0, 0).AsInt64();
    // Tables with no matching row are left out, so an empty result means that no counted key holds
    // the row.
    if (n > 0) usos.push_back({onde.second, n});
  }
  // The map hands the tables over by schema and name. Tables of the same name in two schemas
  // compare equal here; the stable sort keeps them in schema order, as separate entries.
  std::stable_sort(usos.begin(), usos.end(), [](const Uso& a, const Uso& b) {
    const std::size_t pa = Posicao(a.tabela), pb = Posicao(b.tabela);
    return pa != pb ? pa < pb : a.tabela < b.tabela;
  });
  return usos;
}

std::string TUsoRegistro::Mensagem(std::string_view tabela, const std::vector<Uso>& usos) {
  if (usos.empty()) return {};
  const auto* r = std::find_if(std::begin(kRegistros), std::end(kRegistros),
                               [&](const Registro& x) { return tabela == x.tabela; });
  // Without an entry the sentence starts "Registro usado por", in the masculine.
  const bool conhecido = r != std::end(kRegistros);
  std::string texto = conhecido ? r->nome : "Registro";
  texto += conhecido && r->feminino ? " usada por " : " usado por ";
  for (std::size_t i = 0; i < usos.size(); ++i) {
    // The last item is joined by " e " and the earlier ones by commas: three uses read "A, B e C",
    // two read "A e B".
    if (i > 0) texto += i + 1 == usos.size() ? " e " : ", ";
    texto += Quantidade(usos[i]);
  }
  return texto + ".";
}

std::string TUsoRegistro::Mensagem(db::Connection& conexao, std::string_view tabela, std::string_view campoChave,
                                   std::int64_t chave) {
  // The counts hold for the moment they are read; the server still checks the keys when the delete
  // itself runs.
  return Mensagem(tabela, Usos(conexao, tabela, campoChave, chave));
}

}  // namespace app
