/*
 * Checks and repairs form data around a save, working on datasets and on PostgreSQL through the
 * connection it is given. A save would call the required-field check first, then the duplicate
 * check, which builds one query from names resolved in the catalogue and values bound as
 * parameters. TravarValor folds text the same way as that query, so a caller that locks a value
 * before looking it up or inserting it keeps both steps in agreement. Most of the routines catch
 * their exceptions and log them, but CampoDuplicado and TravarValor let them through, so a
 * caller's transaction sees the failure.
 */
#include "app/shell/TFuncoesFormulario.h"

#include <cstdint>
#include <stdexcept>

#include "app/shell/TAvisoEspera.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"

namespace app {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {

// The class of the locks of one value (TravarValor): "Val\0".
constexpr std::int32_t kClasseValor = 0x56616C00;

// The accented letters of the Latin alphabets and their plain letters, in pairs.
constexpr const char* kAcentos = "ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿ";
// Must stay as long as kAcentos, counted in characters: translate() pairs the two by position and
// deletes a letter that has no partner.
constexpr const char* kLetras = "AAAAAAaaaaaaCcEEEEeeeeIIIIiiiiNnOOOOOOooooooUUUUuuuuYyy";

// The table's own name for the column, or an error: names reach the statement
// text only after the catalogue confirmed them.
std::string ColunaDaTabela(db::Connection& c, std::string_view tabela, std::string_view coluna) {
  // Matching ignores case, so a field named CodCliente finds the column codcliente, and the stored
  // spelling is what goes back for quoting. Dropped and system columns (attnum below 1) do not
  // count.
  const db::Result r = c.Execute(
      "select attname::text from pg_attribute where attrelid = to_regclass(:tabela) and attnum > 0 "
      "and not attisdropped and lower(attname) = lower(:coluna)",
      {{"tabela", std::string(tabela)}, {"coluna", std::string(coluna)}});
  if (r.rowCount() == 0)
    throw ds::DataSetError("column \"" + std::string(coluna) + "\" is not in table \"" + std::string(tabela) + "\"");
  return r.field(0, 0).AsText();
}

std::string TabelaQuotada(db::Connection& c, std::string_view tabela) {
  // to_regclass gives null for an unknown table instead of raising an error, so there is one row
  // to test either way and a transaction of the caller is not aborted.
  const db::Result r = c.Execute("select to_regclass(:tabela)::text", {{"tabela", std::string(tabela)}});
  if (r.field(0, 0).IsNull()) throw ds::DataSetError("table \"" + std::string(tabela) + "\" does not exist");
  return r.field(0, 0).AsText();  // the server's own, already quoted where needed
}

}  // namespace

bool TFuncoesFormulario::VerificaCamposObrigatorios(const ds::DataSet& dados, const std::vector<CampoObrigatorio>& campos,
                                                    int* primeiroFaltando) {
  try {
    // Tells the caller not to save, just as a missing field does, but leaves *primeiroFaltando
    // untouched.
    if (!dados.Editing()) return false;
    for (std::size_t i = 0; i < campos.size(); ++i) {
      // An entry without a field is skipped, not reported as missing.
      if (campos[i].campo == nullptr || !campos[i].campo->AsString().empty()) continue;
      // Set before the message appears, and only for the first gap: with fields 0 and 1 filled and
      // 2 and 3 empty it receives 2.
      if (primeiroFaltando != nullptr) *primeiroFaltando = static_cast<int>(i);
      (void)TShell::Alerta().Alerta(campos[i].titulo.empty() ? "Verifique Os Campos Em Negrito!"
                                                             : campos[i].titulo + " Não Informado",
                                    TTipoAlerta::TAPressioneESC);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("UFuncoesFormularioPadrao", {}, "VerificaCamposObrigatorios", e, true, false);
    return false;
  }
}

std::vector<TFuncoesFormulario::CampoObrigatorio> TFuncoesFormulario::CamposMarcados(const ds::DataSet& dados) {
  // The entries point at the dataset's own fields, so the dataset must outlive the returned
  // vector.
  std::vector<CampoObrigatorio> campos;
  for (int i = 0; i < dados.FieldCount(); ++i)
    if (dados.Fields(i).required()) campos.push_back({&dados.Fields(i), dados.Fields(i).displayLabel()});
  return campos;
}

// Builds the condition piece by piece: the value compared according to its type, then the row's
// own key excluded, then the parent if one is given. The first row found makes the message, and no
// row gives the empty string.
std::string TFuncoesFormulario::CampoDuplicado(db::Connection& conexao, std::string_view tabela,
                                               const ds::DataField* campoPai, const ds::DataField& campoChave,
                                               const ds::DataField& campoValor) {
  const std::string t = TabelaQuotada(conexao, tabela);
  const std::string chave = conexao.QuoteIdentifier(ColunaDaTabela(conexao, tabela, campoChave.name()));
  const std::string valor = conexao.QuoteIdentifier(ColunaDaTabela(conexao, tabela, campoValor.name()));
  db::Params p;
  std::string sql = "select " + chave + " from " + t + " where ";
  const auto tipo = campoValor.type();
  std::string mostrado = campoValor.AsString();
  if (tipo == db::FieldType::String || tipo == db::FieldType::Unknown) {
    // Blanks around, case and accents make no other name: " São Paulo" and
    // "SAO PAULO" are "São Paulo". Folded by the same table on both sides, in
    // any database and collation (lower() of plain letters depends on none).
    mostrado = TUteis::Trim(mostrado);
    sql += "lower(translate(trim(" + valor + "), :acentos, :letras)) = "
           "lower(translate(trim(cast(:valor as text)), :acentos, :letras))";
    // The value is bound as typed because the statement trims and folds it; the trimmed copy
    // serves only the message.
    p.Set("valor", campoValor.AsString()).Set("acentos", kAcentos).Set("letras", kLetras);
  } else if (tipo == db::FieldType::Float || tipo == db::FieldType::Numeric) {
    sql += valor + " = :valor";
    p.Set("valor", campoValor.AsFloat());
  } else {
    sql += valor + " = :valor";
    p.Set("valor", campoValor.Value());
  }
  // A new row has no key yet. Comparing with null by <> would be true for no row and hide every
  // duplicate, so here any row with a key counts as another row.
  if (campoChave.IsNull()) {
    sql += " and " + chave + " is not null";
  } else {
    sql += " and " + chave + " <> :chave";
    p.Set("chave", campoChave.Value());
  }
  if (campoPai != nullptr) {
    const std::string pai = conexao.QuoteIdentifier(ColunaDaTabela(conexao, tabela, campoPai->name()));
    // A null parent value equals nothing in SQL, so such a row finds no duplicate.
    sql += " and " + pai + " = :pai";
    p.Set("pai", campoPai->Value());
  }
  // One clash is enough to refuse the save; with several, which key is named is left to the
  // server.
  sql += " limit 1";
  const db::Result r = conexao.Execute(sql, p);
  if (r.rowCount() == 0) return {};
  return campoValor.displayLabel() + " " + mostrado + " já Informado no " + campoChave.displayLabel() + " " +
         r.field(0, 0).AsText();
}

bool TFuncoesFormulario::TestaCampoDuplicado(db::Connection& conexao, std::string_view tabela,
                                             const ds::DataField* campoPai, const ds::DataField& campoChave,
                                             const ds::DataField& campoValor) {
  try {
    const std::string duplicado = CampoDuplicado(conexao, tabela, campoPai, campoChave, campoValor);
    // The message always contains fixed words, so an empty text can only mean that no duplicate
    // was found.
    if (duplicado.empty()) return true;
    (void)TShell::Alerta().Alerta(duplicado, TTipoAlerta::TAPressioneESC);
    return false;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("FuncoesFormularioPadrao", tabela, "TestaCampoDuplicado", e, true, false);
    return false;
  }
}

// Tries the lock without waiting first, and only when another session holds it shows the notice
// and waits with a time limit. The table and column names enter the key as given, without folding,
// so all callers must spell them alike.
void TFuncoesFormulario::TravarValor(db::Connection& conexao, std::string_view tabela, std::string_view coluna,
                                     const std::string& valor) {
  if (!conexao.InTransaction()) throw std::logic_error("TravarValor outside a transaction");
  // One key per table, column and folded value (md5's first 32 bits: two values
  // sharing a key only wait for each other).
  const db::Params p{{"classe", db::Value(kClasseValor)},
                     {"texto", std::string(tabela) + "." + std::string(coluna) + "="},
                     {"valor", valor},
                     {"acentos", kAcentos},
                     {"letras", kLetras}};
  // For table cidade, column nome and value " São Paulo" the hashed text is "cidade.nome=sao
  // paulo". Eight hex digits make 32 bits, which fit the integer that the two-key form of the lock
  // takes.
  const std::string chave =
      "('x' || substr(md5(cast(:texto as text) || lower(translate(trim(cast(:valor as text)), :acentos, :letras))), "
      "1, 8))::bit(32)::integer";
  if (conexao.Execute("select pg_try_advisory_xact_lock(:classe, " + chave + ")", p).field(0, 0).AsBool()) return;
  // Lives until the function is left, by return or by exception, so it spans the whole wait.
  const TAvisoEspera aviso;
  // SET takes no bound parameters, hence the text; the value is an integer, 30 giving '30s'. A
  // setting of 0 would mean waiting without limit.
  conexao.ExecuteRaw("set local lock_timeout = '" + std::to_string(segundosEspera) + "s'");
  (void)conexao.Execute("select pg_advisory_xact_lock(:classe, " + chave + ")", p);
  // Lifts the limit for the rest of the transaction, so later statements do not inherit it. A wait
  // that times out never gets here; rolling back the failed transaction undoes the setting.
  conexao.ExecuteRaw("set local lock_timeout = 0");
}

void TFuncoesFormulario::PesquisaPadrao(std::string_view campoChave, long long codigo, ds::DataSet& lista) {
  try {
    if (codigo <= 0) return;
    const std::vector<db::Value> chave{static_cast<std::int64_t>(codigo)};
    // A row already loaded costs no query; only a miss leads to the refresh. If the second search
    // misses too, the caller is not told.
    if (lista.Locate(campoChave, chave)) return;
    lista.Refresh();
    (void)lista.Locate(campoChave, chave);
  } catch (const std::exception& e) {
    TLogErro::GravaLog("UFuncoesFormularioPadrao", {}, "PesquisaPadrao", e, true, false);
  }
}

void TFuncoesFormulario::PreencheParametro(ds::Query& edicao, const ds::DataSet& lista) {
  try {
    edicao.Close();
    for (const auto& nome : edicao.ParamNames()) {
      // A parameter with no field of that name in the list keeps the value it had before.
      const int i = lista.FindField(nome);
      if (i >= 0) edicao.Params().Set(nome, lista.Value(i));
    }
    edicao.Open();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("UFuncoesFormularioPadrao", {}, "PreencheParametro", e, true, false);
  }
}

// With keys up to 120 and the sequence at 100, setval stores 120 and the next key is 121. An empty
// table or a column without a sequence leaves no row in the query, so setval does not run; a
// sequence never used counts as 0.
void TFuncoesFormulario::AtualizaSequencia(db::Connection& conexao, std::string_view tabela, std::string_view campo) {
  try {
    const std::string t = TabelaQuotada(conexao, tabela);
    const std::string c = conexao.QuoteIdentifier(ColunaDaTabela(conexao, tabela, campo));
    (void)conexao.Execute(
        "select setval(s.seq, m.maior) from (select pg_get_serial_sequence(:tabela, :campo) as seq) s, "
        "(select max(" + c + ")::bigint as maior from " + t + ") m "
        "where s.seq is not null and m.maior is not null "
        "and m.maior > coalesce(pg_sequence_last_value(s.seq::regclass), 0)",
        {{"tabela", std::string(tabela)}, {"campo", std::string(campo)}});
  } catch (const std::exception& e) {
    TLogErro::GravaLog("FuncoesFormularioPadrao", tabela, "AtualizaSequencia", e, true, false);
  }
}

}  // namespace app
