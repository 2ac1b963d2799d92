#include "platform/dataset/Query.h"

#include <functional>

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/WhereEditor.h"
#include "platform/db/DbError.h"
#include "platform/db/ErrorObserverPause.h"
#include "platform/db/NamedSql.h"
#include "platform/db/Transaction.h"

namespace platform::dataset {

Query::Query(db::Connection& connection) : connection_(&connection) {}

Query::~Query() = default;

void Query::SetConnection(db::Connection& connection) {
  Close();
  prepared_.reset();
  defaults_.reset();
  tableColumns_.reset();  // another database may type a column otherwise
  connection_ = &connection;
}

void Query::SetSQL(std::string text) {
  Close();
  if (text != sql_) prepared_.reset();
  sql_ = std::move(text);
  SetSourceDescription(sql_);
}

std::vector<std::string> Query::ParamNames() const { return db::NamedSql(sql_).names(); }

db::Result Query::Run() {
  if (autoPrepare_) {
    // A statement of an ended session (the connection was reopened) is made anew.
    if (!prepared_ || prepared_->sql().text() != sql_ || prepared_->expired())
      prepared_ = std::make_unique<db::PreparedStatement>(*connection_, sql_);
    try {
      return prepared_->Execute(params_);
    } catch (...) {
      // A statement that failed to prepare is prepared again on the next run.
      if (!prepared_->prepared()) prepared_.reset();
      throw;
    }
  }
  return connection_->Execute(sql_, params_);
}

db::Result Query::Select() {
  Close();
  return Run();
}

void Query::OpenResult(db::Result rows) {
  given_ = std::make_unique<db::Result>(std::move(rows));
  try {
    Open();
  } catch (...) {
    given_.reset();  // a later Open runs the text
    throw;
  }
  given_.reset();
}

void Query::Load(std::vector<Column>& columns, std::vector<std::vector<db::Value>>& rows) {
  stored_.clear();  // rows read anew are known as read
  db::Result result = given_ ? std::move(*given_) : Run();
  given_.reset();
  const int ncol = result.columnCount();
  columns.reserve(static_cast<std::size_t>(ncol));
  for (int c = 0; c < ncol; ++c)
    columns.push_back({result.columnName(c), result.columnType(c), result.typeOid(c), result.textSize(c)});
  // The rows stay in the result: DataSet asks ReadRow for a row's values when
  // it first needs them.
  rows.resize(static_cast<std::size_t>(result.rowCount()));
  result_ = std::make_unique<db::Result>(std::move(result));
}

void Query::ReadRow(int source, std::vector<db::Value>& values) const {
  const auto& cols = columns();
  values.resize(cols.size());
  // Row and columns are the result's own, so no bounds checks are needed here.
  for (std::size_t c = 0; c < cols.size(); ++c)
    values[c] = db::Field(*result_, source, static_cast<int>(c)).AsValue(cols[c].type);
}

void Query::Closed() {
  result_.reset();
  stored_.clear();
}

int Query::SourceRow(const db::Result*& result) const {
  const int row = CurrentSourceRow();
  if (row >= 0) result = result_.get();
  return row;
}

std::optional<db::Field> Query::SourceField(int column) const {
  const int row = CurrentSourceRow();
  if (row < 0 || column < 0 || column >= FieldCount()) return std::nullopt;
  return db::Field(*result_, row, column);
}

std::int64_t Query::ExecSQL() {
  Close();
  return Run().affectedRows();
}

std::int64_t Query::ExecSQLInOrder(const std::vector<std::string_view>& names,
                                   const std::vector<const db::Value*>& values) {
  Close();
  if (!autoPrepare_) {
    // Unprepared, the text is bound by name as ExecSQL binds it; the order is held all the same.
    const db::NamedSql sql(sql_);
    if (!sql.HasNamesInOrder(names) || values.size() != names.size())
      throw db::DbError(db::DbError::Kind::Parameter, "the values given in order are not the statement's parameters",
                        {}, sql_);
    db::Params params;
    params.Reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) params.Set(names[i], *values[i]);
    return connection_->Execute(sql, params).affectedRows();
  }
  if (!prepared_ || prepared_->sql().text() != sql_ || prepared_->expired())
    prepared_ = std::make_unique<db::PreparedStatement>(*connection_, sql_);
  try {
    return prepared_->ExecuteInOrder(names, values).affectedRows();
  } catch (...) {
    if (!prepared_->prepared()) prepared_.reset();
    throw;
  }
}

void Query::SetUpdateTable(std::string table, std::vector<std::string> keyColumns) {
  if (table != updateTable_) {
    defaults_.reset();
    tableColumns_.reset();
  }
  updateTable_ = std::move(table);
  keyColumns_ = std::move(keyColumns);
  SetKeyFields(keyColumns_);
}

void Query::DrawDefaults(std::vector<db::Value>& values, std::vector<bool>& assigned) {
  if (!drawDefaults_ || updateTable_.empty()) return;
  if (!defaults_) {
    // The table name goes in as a value; the server resolves it like the statements do.
    const db::Result r = connection_->Execute(
        "select a.attname::text, pg_get_expr(d.adbin, d.adrelid) from pg_attribute a "
        "join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
        "where a.attrelid = to_regclass(:tabela) and a.attnum > 0 and not a.attisdropped order by a.attnum",
        {{"tabela", updateTable_}});
    defaults_.emplace();
    for (int i = 0; i < r.rowCount(); ++i) defaults_->emplace_back(r.field(i, 0).AsText(), r.field(i, 1).AsText());
  }
  // One statement evaluates every default of the result's columns. The
  // expressions are the server's own catalogue texts, never input.
  std::string select;
  std::vector<std::size_t> targets;
  for (const auto& [column, expression] : *defaults_) {
    const int i = FindField(column);
    if (i < 0) continue;
    select += (select.empty() ? "select " : ", ") + std::string("(") + expression + ")";
    targets.push_back(static_cast<std::size_t>(i));
  }
  if (targets.empty()) return;
  const db::Result r = connection_->ExecuteRaw(select);
  for (std::size_t k = 0; k < targets.size(); ++k) {
    values[targets[k]] = r.field(0, static_cast<int>(k)).AsValue();
    assigned[targets[k]] = true;
  }
}

void Query::ReadTableColumns() {
  if (tableColumns_) return;
  const db::Result r = connection_->Execute(
      "select attname::text, format_type(atttypid, atttypmod) from pg_attribute "
      "where attrelid = to_regclass(:tabela) and attnum > 0 and not attisdropped",
      {{"tabela", updateTable_}});
  tableColumns_.emplace();
  for (int i = 0; i < r.rowCount(); ++i)
    tableColumns_->emplace_back(db::NamedSql::FoldName(r.field(i, 0).AsText()), r.field(i, 1).AsText());
}

bool Query::Writable(const std::string& column) {
  if (!tableColumnsOnly_) return true;
  ReadTableColumns();
  const std::string folded = db::NamedSql::FoldName(column);
  for (const auto& c : *tableColumns_)
    if (c.first == folded) return true;
  return false;
}

std::string Query::ColumnType(const std::string& column) {
  ReadTableColumns();
  const std::string folded = db::NamedSql::FoldName(column);
  for (const auto& c : *tableColumns_)
    if (c.first == folded) return c.second;
  return {};
}

std::string Query::Unchanged(std::size_t column, const std::string& known, const std::string& written,
                             bool knownNull) {
  const Column& col = columns()[column];
  const std::string name = connection_->QuoteIdentifier(col.name);
  // Cast to the column's own type, precision included, so a value compares as
  // the column stores it: 1.005 written to a numeric(15,2) is its 1.01. The
  // type text is the server's catalogue's, never input.
  const std::string type = ColumnType(col.name);
  const auto as = [&type](const std::string& parameter) {
    return type.empty() ? ":" + parameter : "CAST(:" + parameter + " AS " + type + ")";
  };
  const std::string already = name + " IS NOT DISTINCT FROM " + as(written);
  if (knownNull) return "(" + name + " IS NULL OR " + already + ")";
  switch (col.typeOid) {
    case 1083:  // time
    case 1114:  // timestamp
    case 1184:  // timestamptz
      // Times are read to the millisecond: a stored 10:00:00.123456 is known as
      // 10:00:00.123, and is the same value.
      return "(abs(extract(epoch from " + name + " - " + as(known) + ")) < 0.00051 OR " + already + ")";
    case 700:   // real
    case 701: {  // double precision
      // A server that writes floats with fewer digits than they hold gives back
      // a value a rounding away from the stored one: the same value all the
      // same (a relative difference no amount of money shows).
      const char* folga = col.typeOid == 700 ? "1e-6" : "1e-12";
      return "(" + name + " IS NOT DISTINCT FROM " + as(known) + " OR abs(" + name + " - " + as(known) + ") <= " +
             folga + " * greatest(abs(" + name + "), abs(" + as(known) + ")) OR " + already + ")";
    }
    case 114:  // json
    case 142:  // xml: no equality of their own, compared as written
      return "(CAST(" + name + " AS text) IS NOT DISTINCT FROM CAST(" + as(known) + " AS text) OR CAST(" + name +
             " AS text) IS NOT DISTINCT FROM CAST(" + as(written) + " AS text))";
    default:
      return "(" + name + " IS NOT DISTINCT FROM " + as(known) + " OR " + already + ")";
  }
}

std::string Query::WhyUnchanged(const std::string& conditions, const std::vector<std::size_t>& checked,
                                const std::string& key, const db::Params& params) {
  // Only for the log: asked once the write found nothing to change, a failure
  // of its own shown to nobody.
  try {
    const db::ErrorObserverPause quiet(*connection_);
    const db::Result r = connection_->Execute("SELECT " + conditions + " FROM " + updateTable_ + " WHERE " + key, params);
    if (r.rowCount() == 0) return "the row is gone (deleted, or its key changed, by another session)";
    std::string changed;
    for (std::size_t k = 0; k < checked.size(); ++k)
      if (r.field(0, static_cast<int>(k)).IsNull() || !r.field(0, static_cast<int>(k)).AsBool())
        changed += (changed.empty() ? "" : ", ") + columns()[checked[k]].name;
    return "another session changed " + (changed.empty() ? std::string("the row") : "column(s) " + changed) +
           " since it was read";
  } catch (const std::exception& e) {
    return std::string("the row is gone or changed (") + e.what() + ")";
  }
}

std::string Query::KeyCondition(const Row& row, db::Params& params) const {
  const db::Connection& c = *connection_;
  const std::vector<db::Value>& keyValues = row.original.empty() ? row.values : row.original;
  std::string where;
  for (std::size_t k = 0; k < keyColumns_.size(); ++k) {
    const int col = FindField(keyColumns_[k]);
    if (col < 0) throw DataSetError("key column \"" + keyColumns_[k] + "\" is not in the result", sql_);
    const db::Value& key = keyValues[static_cast<std::size_t>(col)];
    if (!where.empty()) where += " and ";
    if (key.IsNull()) {
      where += c.QuoteIdentifier(keyColumns_[k]) + " is null";
    } else {
      const std::string name = "k" + std::to_string(k);
      where += c.QuoteIdentifier(keyColumns_[k]) + " = :" + name;
      params.Set(name, key);
    }
  }
  return where;
}

void Query::WriteRow(const Row& row, RowState kind, std::vector<Stored>& stored) {
  const db::Connection& c = *connection_;
  const auto& cols = columns();
  db::Params params;
  std::string sql;
  // The columns written, in the order the statement returns them.
  std::vector<std::size_t> written;
  std::string returning;
  if (kind == RowState::Inserted) {
    std::string names, vals;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (!row.assigned[i]) continue;  // the column default fills what was never set
      if (!Writable(cols[i].name)) continue;
      const std::string name = "v" + std::to_string(i);
      if (!names.empty()) {
        names += ", ";
        vals += ", ";
      }
      names += c.QuoteIdentifier(cols[i].name);
      vals += ":" + name;
      params.Set(name, row.values[i]);
      written.push_back(i);
    }
    sql = names.empty() ? "INSERT INTO " + updateTable_ + " DEFAULT VALUES"
                        : "INSERT INTO " + updateTable_ + " (" + names + ") VALUES (" + vals + ") RETURNING " + names;
    const db::Result r = connection_->Execute(sql, params);
    for (std::size_t k = 0; k < written.size() && r.rowCount() == 1; ++k)
      stored.push_back({row.id, written[k], db::Field(r, 0, static_cast<int>(k)).AsValue(cols[written[k]].type)});
    return;
  }
  if (kind == RowState::Deleted) {
    sql = "DELETE FROM " + updateTable_ + " WHERE " + KeyCondition(row, params);
    const db::Result r = connection_->Execute(sql, params);
    if (r.affectedRows() == 0) throw RowGoneError("the statement changed no row: the row is gone", sql);
    if (r.affectedRows() != 1)
      throw DataSetError("the statement changed " + std::to_string(r.affectedRows()) + " rows instead of one", sql);
    return;
  }
  std::string sets, conditions, checks;
  // What this query last knew the store held: its own last write, or else the value read.
  const auto lastWrite = stored_.find(row.id);
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (row.values[i] == row.original[i]) continue;
    if (!Writable(cols[i].name)) continue;
    const std::string name = "v" + std::to_string(i);
    const std::string known = "o" + std::to_string(i);
    const std::string column = c.QuoteIdentifier(cols[i].name);
    if (!sets.empty()) {
      sets += ", ";
      returning += ", ";
      conditions += ", ";
    }
    sets += column + " = :" + name;
    returning += column;
    params.Set(name, row.values[i]);
    const db::Value& before = lastWrite != stored_.end() && i < lastWrite->second.size() && lastWrite->second[i]
                                  ? *lastWrite->second[i]
                                  : row.original[i];
    params.Set(known, before);
    const std::string same = Unchanged(i, known, name, before.IsNull());
    checks += " AND " + same;
    conditions += same;
    written.push_back(i);
  }
  if (sets.empty()) return;
  const std::string key = KeyCondition(row, params);
  sql = "UPDATE " + updateTable_ + " SET " + sets + " WHERE " + key + checks + " RETURNING " + returning;
  const db::Result r = connection_->Execute(sql, params);
  if (r.affectedRows() == 0) throw RowGoneError(WhyUnchanged(conditions, written, key, params) + ": nothing written", sql);
  if (r.affectedRows() != 1)
    throw DataSetError("the statement changed " + std::to_string(r.affectedRows()) + " rows instead of one", sql);
  for (std::size_t k = 0; k < written.size(); ++k)
    stored.push_back({row.id, written[k], db::Field(r, 0, static_cast<int>(k)).AsValue(cols[written[k]].type)});
}

std::vector<std::size_t> Query::StoredColumns() {
  if (updateTable_.empty() || keyColumns_.empty()) throw DataSetError("a stored row without an update table and key", sql_);
  std::vector<std::size_t> r;
  const auto& cols = columns();
  for (std::size_t i = 0; i < cols.size(); ++i)
    if (Writable(cols[i].name)) r.push_back(i);
  return r;
}

std::vector<db::Value> Query::ReadRowValues() {
  std::vector<db::Value> r;
  for (const std::size_t i : StoredColumns()) r.push_back(OldValue(static_cast<int>(i)));
  return r;
}

std::optional<std::vector<db::Value>> Query::StoredRowValues(bool lock) {
  const db::Connection& c = *connection_;
  const auto& cols = columns();
  const std::vector<std::size_t> compared = StoredColumns();
  std::string list;
  for (const std::size_t i : compared) list += (list.empty() ? "" : ", ") + c.QuoteIdentifier(cols[i].name);
  db::Params params;
  std::string where;
  for (std::size_t k = 0; k < keyColumns_.size(); ++k) {
    const int col = FindField(keyColumns_[k]);
    if (col < 0) throw DataSetError("key column \"" + keyColumns_[k] + "\" is not in the result", sql_);
    const std::string name = "k" + std::to_string(k);
    where += (where.empty() ? "" : " and ") + c.QuoteIdentifier(keyColumns_[k]) + " = :" + name;
    params.Set(name, OldValue(col));
  }
  if (list.empty()) list = "1";
  const db::Result r = connection_->Execute(
      "SELECT " + list + " FROM " + updateTable_ + " WHERE " + where + (lock ? " FOR UPDATE" : ""), params);
  if (r.rowCount() != 1) return std::nullopt;
  std::vector<db::Value> v;
  for (std::size_t k = 0; k < compared.size(); ++k)
    v.push_back(db::Field(r, 0, static_cast<int>(k)).AsValue(cols[compared[k]].type));
  return v;
}

bool Query::StoredRowUnchanged() {
  const auto stored = StoredRowValues(true);
  return stored && *stored == ReadRowValues();
}

void Query::Write(const std::vector<Change>& changes) {
  if (changes.empty()) return;
  if (updateTable_.empty()) throw DataSetError("changes without an update table", sql_);
  if (keyColumns_.empty())
    for (const Change& ch : changes)
      if (ch.kind != RowState::Inserted) throw DataSetError("changes of table " + updateTable_ + " without key columns", sql_);
  std::unique_ptr<db::Transaction> tx;
  if (!connection_->InTransaction()) tx = std::make_unique<db::Transaction>(*connection_);
  std::vector<Stored> stored;
  for (const Change& ch : changes) WriteRow(*ch.row, ch.kind, stored);
  if (tx) tx->Commit();
  // Only once all is written: a failed call leaves each row knowing what it knew.
  for (Stored& s : stored) {
    auto& row = stored_[s.row];
    if (row.size() < columns().size()) row.resize(columns().size());
    row[s.column] = std::move(s.value);
  }
}

void Query::AddWhere(std::string_view condition) { SetSQL(WhereEditor::AddWhere(sql_, condition)); }
void Query::DeleteWhere() { SetSQL(WhereEditor::DeleteWhere(sql_)); }
void Query::SetOrderBy(std::string_view order) { SetSQL(WhereEditor::SetOrderBy(sql_, order)); }

std::int64_t Query::LastInsertId() const {
  // lastval() fails when the session drew nothing; inside the caller's
  // transaction a savepoint keeps that failure from spoiling it.
  const bool inTx = connection_->InTransaction();
  // An expected failure, not one to report to whoever watches the connection's errors.
  struct Pausa {
    db::Connection& c;
    std::function<void(const db::DbError&)> guardado;
    explicit Pausa(db::Connection& con) : c(con), guardado(con.ErrorObserver()) { c.SetErrorObserver({}); }
    ~Pausa() { c.SetErrorObserver(std::move(guardado)); }
  } pausa(*connection_);
  if (inTx) (void)connection_->ExecuteRaw("SAVEPOINT fx_lastval");
  try {
    const db::Result r = connection_->ExecuteRaw("select lastval()");
    const std::int64_t id = r.rowCount() == 1 && !r.field(0, 0).IsNull() ? r.field(0, 0).AsInt64() : 0;
    if (inTx) (void)connection_->ExecuteRaw("RELEASE SAVEPOINT fx_lastval");
    return id;
  } catch (const db::DbError& e) {
    if (e.kind() == db::DbError::Kind::ConnectionLost) throw;
    if (inTx) (void)connection_->ExecuteRaw("ROLLBACK TO SAVEPOINT fx_lastval");
    return 0;
  }
}

}  // namespace platform::dataset
