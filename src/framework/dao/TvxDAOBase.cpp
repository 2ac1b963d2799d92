/*
 * Runs the reads and writes of one entity class, whose descriptor supplies the table and column
 * details. A read starts from the base text in FQuery, gathers conditions in FWhere, FOrder and
 * FParams, and has MontaSQL join them before the rows are copied into an entity list. FQuery and
 * the filters are shared by successive calls, so the base text has to be chosen before filters are
 * added, and most reads clear the filters when they end. Some statements run on a borrowed query
 * and leave FQuery alone; those that run on FQuery itself replace its text.
 */
#include "framework/dao/TvxDAOBase.h"

#include <atomic>
#include <cmath>
#include <exception>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/RTTIHelper.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TvxPoolQuery.h"
#include "platform/db/Transaction.h"

namespace vx {
namespace {

// One limit for the whole process, shared by the data-access objects of all entity classes. Insert
// reads it once at its start, so a change takes effect from the next insert.
std::atomic<int> gMaxParametros{TvxDAOBase::kMaxParametrosPadrao};

// Runs its clean-up when the scope ends, whether the work succeeded or failed. A
// clean-up failing while an error is already on its way is dropped, so the
// caller sees the error that stopped the work.
template <class F>
class AoSair {
 public:
  // Remembers how many exceptions were already in flight, so that a guard created during another
  // unwinding still tells a new failure (count 2 against 1) from a normal exit.
  explicit AoSair(F f) : f_(std::move(f)), pendentes_(std::uncaught_exceptions()) {}
  AoSair(const AoSair&) = delete;
  AoSair& operator=(const AoSair&) = delete;
  // Destructors are noexcept by default; without noexcept(false) a failing clean-up on the normal
  // path would end the program instead of reaching the caller.
  ~AoSair() noexcept(false) {
    if (std::uncaught_exceptions() > pendentes_) {
      try {
        f_();
      } catch (...) {
      }
    } else {
      f_();
    }
  }

 private:
  F f_;
  int pendentes_;
};

// Turns any failure of a read into the plain error of the data-access layer,
// keeping its text and, inside it, the failure itself: a database error is
// then still told to the clerk as one (app::TErroBanco).
template <class F>
void Leitura(F&& f) {
  try {
    f();
  } catch (const EvxDAO&) {
    // Already this layer's error, so it passes unchanged instead of being wrapped a second time.
    throw;
  } catch (const std::exception& e) {
    std::throw_with_nested(EvxDAO(e.what()));
  }
}

}  // namespace

int TvxDAOBase::MaxParametrosPorLote() { return gMaxParametros; }
// Keeps the limit within 1 to 65535: 0 becomes 1 and 70000 becomes 65535.
void TvxDAOBase::DefineMaxParametrosPorLote(int n) { gMaxParametros = std::max(1, std::min(n, 65535)); }

// FSQl and FRtti ask FQuery for the database kind while being built, so FQuery must stay declared
// before them in the class: members are initialised in declaration order, not in the order written
// here.
TvxDAOBase::TvxDAOBase(const TvxTipo& tipo, std::unique_ptr<IvxListaEntidades> lista,
                       platform::db::Connection& aConnection, bool CriaConMy, std::string_view aProvedor)
    : FTipo(&tipo),
      FQuery(TvxQuery::New(aConnection, CriaConMy, aProvedor)),
      FList(std::move(lista)),
      FSQl(tipo, !FQuery->IsMySQL()),
      FRtti(tipo, !FQuery->IsMySQL()) {
  FMysql = FQuery->IsMySQL();
}

void TvxDAOBase::MontaSelectPadrao() {
  // A text set earlier, by Campos for example, is kept; the default select is loaded only when
  // there is none.
  if (!FQuery->SQL().empty()) return;
  std::string s;
  FSQl.Select(s);
  FQuery->SetSQL(s);
  FQuery->DeleteWhere();
}

void TvxDAOBase::JuntaWhere(const std::string& s) { FWhere = FWhere.empty() ? s : FWhere + " and " + s; }

// Builds the text without changing FQuery. The positions count from 1, with 0 for not found. The
// filter has to stand before the grouping and ordering clauses: in "select a from t group by a",
// the clause starts at position 16, so the first 15 characters are kept, the where goes in, and
// the rest follows.
std::string TvxDAOBase::MontaSQL() const {
  std::string text = FQuery->SQL() + "\n";
  if (!FWhere.empty()) {
    const int o = LastPosText(" order by ", text);
    const int g = LastPosText(" group by ", text);
    int p = 0;
    if (g > 0 && (o == 0 || g < o)) p = g;
    else p = o;
    if (p == 0) text += " where " + FWhere;
    else text = text.substr(0, static_cast<size_t>(p - 1)) + " where " + FWhere + " " + text.substr(static_cast<size_t>(p - 1));
  }
  // FOrder holds the column list alone; the keyword is added here.
  if (!FOrder.empty()) text += " order by " + FOrder;
  return text;
}

void TvxDAOBase::LimpaFiltros() {
  FWhere.clear();
  FOrder.clear();
  FParams.clear();
}

// Callers give the query its text first, then load the parameters, then open or execute it.
void TvxDAOBase::CarregaParametros(platform::dataset::Query& ds, const TvxParams& list) {
  ds.Params().Reserve(list.size());
  for (const TvxParam& p : list) ds.Params().Set(p.Nome, TCampoQuery::ParaValor(p.Valor, p.Tipo));
}

void TvxDAOBase::AddWhere(std::vector<TCampoValor> aCampos, TTipoAddWhere aTipo) {
  MontaSelectPadrao();
  std::string s;
  FRtti.AddWhere(aCampos, aTipo, s, FParams);
  const std::string t = Trim(s);
  // No condition came out of the fields; joining it would leave a "where" or an "and" with nothing
  // behind it.
  if (t.empty() || t == "()") return;
  // Conditions are joined by "and", which binds tighter than "or": without the parentheses, "x and
  // a or b" would also accept rows that match only b.
  JuntaWhere(aTipo == tAddOr ? "(" + s + ")" : s);
}

// Adds a condition only on MySQL, and only for entities that have the company property; otherwise
// the call changes no filter.
void TvxDAOBase::AddEmpresaID(int32_t aValue) {
  if (!FMysql) return;
  MontaSelectPadrao();
  if (FRtti.TemEmpresaID()) AddWhere({TCampoValor::New("empresa_id", std::to_string(aValue), twIgual)}, tAddAnd);
}

void TvxDAOBase::AddWhereUpdateAt(const std::string& aValue) {
  if (aValue == "todos" || Trim(aValue).empty()) return;
  AddWhere({TCampoValor::New("updated_at", aValue, twMaior)}, tAddAnd);
}

// Replaces the base select and discards the filters and order collected so far, so it must come
// before AddWhere and Order.
void TvxDAOBase::Campos(const std::vector<std::string>& aCampos) {
  std::string s;
  FSQl.Select(aCampos, s);
  FQuery->SetSQL(s);
  FQuery->DeleteWhere();
  LimpaFiltros();
}

void TvxDAOBase::CamposAgrupado(const std::vector<TCampoAgrupado>& aCampos) {
  std::string s;
  FSQl.SelectAgrupado(aCampos, s);
  FQuery->SetSQL(s);
  FQuery->DeleteWhere();
  LimpaFiltros();
}

void TvxDAOBase::Order(const std::vector<TCampoOrder>& aCampos) {
  MontaSelectPadrao();
  FSQl.Order(aCampos, FOrder);
}

// Runs on a borrowed query, so the base text in FQuery survives and can be read again with new
// filters. The filters themselves are cleared even when the read fails. A Limit of 0 or less reads
// without a limit.
void TvxDAOBase::Find(int32_t Limit) {
  AoSair limpa([&] { LimpaFiltros(); });
  Leitura([&] {
    MontaSelectPadrao();
    std::string sql = MontaSQL();
    if (Limit > 0) sql += " limit " + std::to_string(Limit) + " ";
    TvxQueryEmprestada q(Conn(), sql, FQuery->ConexaoEfemera() || FParams.size() > 200);
    CarregaParametros(*q, FParams);
    // The rows go straight from the result into the entities; the dataset is
    // opened on them only when some property needs its general field view.
    platform::db::Result linhas = q->Select();
    // True means the list is filled. Otherwise the same result is moved into the dataset below, so
    // the select is not run twice.
    if (FRtti.ResultToEntityList(linhas, *FList)) return;
    q->OpenResult(std::move(linhas));
    FRtti.DataSetToEntityList(*q, *FList);
  });
}

void TvxDAOBase::FindOffset(int32_t Limit, int32_t Offset) {
  AoSair limpa([&] {
    FQuery->Close();
    // FQuery now holds the text with filter and limit already in it. Left there, it would become
    // the base of the next read, so it is emptied and the default select is built anew.
    FQuery->SetSQL({});
    LimpaFiltros();
  });
  Leitura([&] {
    // Checked before the database is asked. The offset counts only together with a limit: 50 and
    // 100 give " limit 50 offset 100", while a Limit of 0 ignores the offset.
    if (Limit > 0 && Offset < 0) throw EvxDAO("deslocamento negativo na leitura: " + std::to_string(Offset));
    MontaSelectPadrao();
    std::string sql = MontaSQL();
    if (Limit > 0) sql += " limit " + std::to_string(Limit) + " offset " + std::to_string(Offset);
    FQuery->SetSQL(sql);
    CarregaParametros(FQuery->DataSet(), FParams);
    FQuery->Open();
    FRtti.DataSetToEntityList(FQuery->DataSet(), *FList);
  });
}

// Counts the rows the current select and filters would give, by wrapping it as a subquery; a
// grouped select therefore counts its groups. The filters stay, and the order and base text are
// put back, so a Find with the same conditions can follow.
int32_t TvxDAOBase::Count() {
  MontaSelectPadrao();
  const std::string base = FQuery->SQL();
  const std::string ordem = FOrder;
  FOrder.clear();
  AoSair restaura([&] {
    FOrder = ordem;
    FQuery->Close();
    FQuery->SetSQL(base);
  });
  FQuery->SetSQL("select count(*) as qtd from (" + MontaSQL() + ") as qcount");
  CarregaParametros(FQuery->DataSet(), FParams);
  FQuery->Open();
  // The number is taken before the guard closes the query.
  return FQuery->FieldByName("qtd")->AsInteger();
}

// Leaves FQuery open, because the returned field is read through it. The field belongs to the
// query, not to the caller.
IvxCampo* TvxDAOBase::FindField(const std::string& aField) {
  const std::string coluna = FRtti.GetNomeCampoExistente(aField);
  MontaSelectPadrao();
  FQuery->SetSQL(MontaSQL());
  CarregaParametros(FQuery->DataSet(), FParams);
  FQuery->Open();
  // Null only when the result has no such column; without rows the field reads null.
  IvxCampo* f = FQuery->FieldByName(coluna);
  LimpaFiltros();
  return f;
}

std::string TvxDAOBase::DataDoCampo(const std::string& campo) {
  IvxCampo* f = FQuery->FieldByName(campo);
  // A missing column and an empty result both count as date 0, so the caller gets a formatted text
  // rather than an empty one.
  const double v = (f == nullptr || FQuery->DataSet().IsEmpty()) ? 0.0 : f->AsDateTime();
  return FormatDateTime("yyyy-mm-dd hh:nn:ss", v, FormatoRegional());
}

std::string TvxDAOBase::UltimoUpdate(const std::function<void()>& filtrar) {
  AoSair limpa([&] {
    FQuery->SetSQL({});
    LimpaFiltros();
  });
  std::string s;
  FSQl.UltimoUpdate(s);
  // The text must be in place before filtrar runs: AddWhere loads the default select whenever it
  // finds the text empty. Filters pending from earlier calls are dropped as well.
  FQuery->SetSQL(s);
  LimpaFiltros();
  filtrar();
  FQuery->SetSQL(MontaSQL());
  CarregaParametros(FQuery->DataSet(), FParams);
  FQuery->Open();
  return DataDoCampo("updated_at");
}

std::string TvxDAOBase::UltimoUpdateData(int32_t Empresa_Id) {
  return UltimoUpdate([&] { AddEmpresaID(Empresa_Id); });
}

std::string TvxDAOBase::UltimoUpdateCl(const std::string& CnpjEmitente) {
  return TextToGzipBase64(
      UltimoUpdate([&] { AddWhere({TCampoValor::New("cnpjemitente", CnpjEmitente, twIgual)}, tAddAnd); }));
}

// Page 1 runs three statements one after another on FQuery (record count, page rows, latest date);
// other pages run only the page select. Each one sets its text first, then clears and adds its
// filters, and limpa closes the query before the next.
void TvxDAOBase::FindUpdate(TAtualizacaoAppBase& att, IvxListaEntidades& novaLista) {
  auto limpa = [&] {
    FQuery->Close();
    FQuery->SetSQL({});
    LimpaFiltros();
  };
  auto filtros = [&](bool comData) {
    // The latest-date statement passes false, so it looks beyond the start date. A start date of 0
    // adds no condition.
    if (comData && att.DataInicio.value > 0) AddWhere({TCampoValor::New("updated_at", att.DataInicio, twMaior)}, tAddAnd);
    if (FMysql && att.Empresa_id > 0) AddEmpresaID(att.Empresa_id);
  };
  try {
    if (att.Pagina == 1) {
      att.QtdPagina = 0;
      std::string s;
      FSQl.Count(s);
      FQuery->SetSQL(s);
      LimpaFiltros();
      filtros(true);
      FQuery->SetSQL(MontaSQL());
      CarregaParametros(FQuery->DataSet(), FParams);
      FQuery->Open();
      att.QtdRegistros = FQuery->FieldByName("qtd")->AsInteger();
      // Rounds up to whole pages: 300 records give 1, 301 give 2 and 0 give 0. The divisor is a
      // double because an integer division would drop the fraction before ceil sees it.
      att.QtdPagina = static_cast<int32_t>(std::ceil(att.QtdRegistros / 300.0));
      limpa();
    }
    std::string s;
    FSQl.SelectPaginado(att.Pagina, s);
    FQuery->SetSQL(s);
    FQuery->DeleteWhere();
    LimpaFiltros();
    filtros(true);
    FQuery->SetSQL(MontaSQL());
    CarregaParametros(FQuery->DataSet(), FParams);
    FQuery->Open();
    FRtti.DataSetToEntityList(FQuery->DataSet(), novaLista);
    limpa();
    if (att.Pagina == 1) {
      std::string m;
      FSQl.MaxUpdate(m);
      FQuery->SetSQL(m);
      LimpaFiltros();
      filtros(false);
      FQuery->SetSQL(MontaSQL());
      CarregaParametros(FQuery->DataSet(), FParams);
      FQuery->Open();
      IvxCampo* f = FQuery->FieldByName("max");
      att.MaxDate = TDateTime(f != nullptr && !FQuery->DataSet().IsEmpty() ? f->AsDateTime() : 0.0);
      // With no rows or a null maximum the date is 0; the caller's start date is then kept instead
      // of being reset to zero.
      if (att.MaxDate.value == 0) att.MaxDate = att.DataInicio;
      att.DataInicio = att.MaxDate;
      limpa();
    }
  } catch (...) {
    limpa();
    throw;
  }
}

// Uses a borrowed query, so neither the text in FQuery nor the collected filters are touched or
// applied.
void TvxDAOBase::ExecutaComParametros(const std::string& sql, const TvxParams& params) {
  TvxQueryEmprestada q(Conn(), sql, FQuery->ConexaoEfemera() || params.size() > 200);
  CarregaParametros(*q, params);
  q->ExecSQL();
}

void TvxDAOBase::Insert(bool IgnoreAutoInc, IvxListaEntidades& Lista, int32_t Empresa_Id) {
  if (Lista.Count() == 0) return;
  if (Empresa_Id > 0)
    for (size_t i = 0; i < Lista.Count(); ++i) FRtti.SetEmpresaID(Empresa_Id, *Lista.Item(i));
  const size_t n = static_cast<size_t>(std::max(1, FRtti.QtdCamposInsert(IgnoreAutoInc)));
  // Whole rows per statement: with a limit of 100 and 12 fields, 8 rows (96 parameters). An entity
  // with more fields than the limit still goes one row at a time. The lower bound of 1 on n avoids
  // a division by zero.
  const size_t porLote = std::max<size_t>(1, static_cast<size_t>(MaxParametrosPorLote()) / n);
  AoSair limpa([&] { FQuery->SetSQL({}); });
  // Values always travel as parameters; a list larger than one statement can
  // carry goes in batches inside one transaction, so that nothing of it stays
  // behind when a batch fails.
  std::unique_ptr<platform::db::Transaction> tx;
  // A single statement is atomic by itself. When the caller already has a transaction open, the
  // batches join it and the caller decides on the commit.
  if (Lista.Count() > porLote && !Conn().InTransaction()) tx = std::make_unique<platform::db::Transaction>(Conn());
  // Batches of the same number of rows share one statement text (parameters
  // are named by position), so it is written once per batch size. The values
  // go straight from the properties to the statement, bound by position under
  // the names the text gives them (the query checks they are its own, in order).
  std::string sql;
  size_t linhasDoTexto = 0;
  TvxParams params;
  std::vector<std::string_view> nomes;
  std::vector<platform::db::Value> valores;
  std::vector<const platform::db::Value*> ponteiros;
  for (size_t inicio = 0; inicio < Lista.Count(); inicio += porLote) {
    const size_t linhas = std::min(porLote, Lista.Count() - inicio);
    // With 8 rows per batch, 20 rows go as 8, 8 and 4: the text is written for the first and third
    // batch and reused for the second.
    if (linhas != linhasDoTexto) {
      sql.clear();
      params.clear();
      params.reserve(n * linhas);
      FSQl.InsertList(IgnoreAutoInc, Lista, sql, params, inicio, inicio + linhas);
      nomes.clear();
      // These names are views into the strings held by params, so params must not change until
      // both are rebuilt together.
      for (const TvxParam& p : params) nomes.emplace_back(p.Nome);
      linhasDoTexto = linhas;
    }
    FRtti.ValoresInsert(IgnoreAutoInc, Lista, valores, inicio, inicio + linhas);
    // ValoresInsert has refilled valores, so pointers from the previous batch may no longer be
    // valid.
    ponteiros.clear();
    for (const auto& v : valores) ponteiros.push_back(&v);
    TvxQueryEmprestada q(Conn(), sql, FQuery->ConexaoEfemera() || valores.size() > 200);
    (void)q->ExecSQLInOrder(nomes, ponteiros);
  }
  if (tx) tx->Commit();
}

// Draws the next key from the column's PostgreSQL sequence and stores it in the entity before the
// row is written. A drawn number is not given back, so a failed insert leaves a gap.
void TvxDAOBase::GeraPKPg(TvxEntidade& aEntity) {
  std::string tabela, coluna;
  if (!FRtti.PKPgParaGerar(aEntity, tabela, coluna)) return;
  auto quote = [](const std::string& s) {
    std::string r = "'";
    for (char c : s) {
      // Doubles a quote inside a name, so that d'x becomes 'd''x' and stays one SQL literal.
      if (c == '\'') r += '\'';
      r += c;
    }
    return r + "'";
  };
  const std::string sql = "select nextval(pg_get_serial_sequence(" + quote(Trim(tabela)) + ", " + quote(coluna) + "))";
  TvxQueryEmprestada q(Conn(), sql, FQuery->ConexaoEfemera());
  q->Open();
  // A column without a sequence makes the select return null; that reads as 0 and the entity keeps
  // its key as it was.
  const int64_t id = q->IsEmpty() || q->Value(0).IsNull() ? 0 : std::stoll(q->Value(0).ToParameterText());
  if (id > 0) FRtti.SetPKPg(aEntity, id);
}

// Opens the entity's row, edits it if found or appends a new one, and then reads it back, so the
// entity ends up with what the database stored, including values filled in there.
void TvxDAOBase::InsertOrUpdate(TvxEntidade& aEntity, int32_t Empresa_Id) {
  if (FMysql) throw EvxDAO("conexão MySQL não suportada");
  (void)Empresa_Id;
  std::string tabela;
  FRtti.TableName(tabela, false);
  {
    // The inner scope ends the first borrowed query before the second is taken.
    TvxParams params;
    std::string sql;
    FSQl.MontaTable(aEntity, sql, params);
    TvxQueryEmprestada q(Conn(), sql, FQuery->ConexaoEfemera());
    CarregaParametros(*q, params);
    q->Open();
    q->SetUpdateTable(Trim(tabela), FRtti.ColunasChave());
    if (q->RecordCount() > 0) {
      q->First();
      q->Edit();
    } else {
      q->Append();
      // The key has to exist before the entity is copied into the dataset below, or the new row
      // would go without it.
      GeraPKPg(aEntity);
    }
    FRtti.SetPKPgNaEntidade(*q, aEntity);
    FRtti.EntityToDataSet(*q, aEntity, false);
    q->ApplyUpdates();
  }
  TvxParams params;
  std::string sql;
  FSQl.SelectItem(aEntity, sql, params);
  TvxQueryEmprestada q(Conn(), sql, FQuery->ConexaoEfemera());
  CarregaParametros(*q, params);
  q->Open();
  if (!q->IsEmpty()) FRtti.DataSetToEntity(*q, aEntity);
}

// Unlike InsertOrUpdate, it draws no key from the sequence and does not read the row back. It
// works on FQuery, so the base text is emptied afterwards.
void TvxDAOBase::InsertSemPkERetorno(TvxEntidade& Item) {
  if (FMysql) throw EvxDAO("Função não suportada para Mysql");
  std::string tabela;
  FRtti.TableName(tabela, false);
  AoSair limpa([&] { FQuery->SetSQL({}); });
  TvxParams params;
  std::string sql;
  FSQl.MontaTable(Item, sql, params);
  FQuery->SetSQL(sql);
  CarregaParametros(FQuery->DataSet(), params);
  FQuery->Open();
  auto& ds = FQuery->DataSet();
  ds.SetUpdateTable(Trim(tabela), FRtti.ColunasChave());
  FQuery->InsertOrEdit();
  FRtti.EntityToDataSet(ds, Item, true);
  FQuery->ApplyUpdates();
}

void TvxDAOBase::Update(const TvxEntidade& aValue) {
  TvxParams params;
  std::string sql;
  FSQl.Update(aValue, sql, params);
  ExecutaComParametros(sql, params);
}

void TvxDAOBase::Update(const std::vector<std::string>& aCampos, const TvxEntidade& aValue) {
  TvxParams params;
  std::string sql;
  FSQl.Update(aValue, aCampos, sql, params);
  ExecutaComParametros(sql, params);
}

void TvxDAOBase::Update(const std::vector<TCampoValor>& aCampos, const std::vector<TCampoValor>& aChaves) {
  TvxParams params;
  std::string sql;
  FSQl.Update(aCampos, aChaves, sql, params);
  ExecutaComParametros(sql, params);
}

// Filters collected with AddWhere do not narrow this delete; only the arguments do. It runs on
// FQuery, so a select chosen with Campos is lost, which the overload below avoids.
void TvxDAOBase::Delete(const std::string& aField, int32_t aValue, int32_t Empresa_Id) {
  AoSair limpa([&] { FQuery->SetSQL({}); });
  TvxParams params;
  std::string sql;
  FSQl.Delete(aField, aValue, Empresa_Id, sql, params);
  FQuery->SetSQL(sql);
  CarregaParametros(FQuery->DataSet(), params);
  FQuery->ExecSQL();
}

void TvxDAOBase::Delete(const std::vector<TCampoValor>& aCampos, int32_t Empresa_Id) {
  TvxParams params;
  std::string sql;
  FSQl.Delete(aCampos, Empresa_Id, sql, params);
  ExecutaComParametros(sql, params);
}

// Runs the text as given, without the collected filters or parameters. The base text is emptied,
// so the next read starts from the default select.
void TvxDAOBase::ExecuteQuery(const std::string& aQuery) {
  FQuery->SetSQL({});
  AoSair limpa([&] { FQuery->SetSQL({}); });
  FQuery->ExecSQL(aQuery);
}

}  // namespace vx
