#include "platform/dataset/Query.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/WhereEditor.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/NamedSql.h"
#include "platform/db/Transaction.h"

namespace platform::dataset {

Query::Query(db::Connection& connection) : connection_(&connection) {}

Query::~Query() = default;

void Query::SetSQL(std::string text) {
  Close();
  if (text != sql_) prepared_.reset();
  sql_ = std::move(text);
}

db::Result Query::Run() {
  if (autoPrepare_) {
    if (!prepared_ || prepared_->sql().text() != sql_) prepared_ = std::make_unique<db::PreparedStatement>(*connection_, sql_);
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

void Query::Open() {
  Close();
  db::Result result = Run();
  const int ncol = result.columnCount();
  columns_.reserve(static_cast<std::size_t>(ncol));
  for (int c = 0; c < ncol; ++c) columns_.push_back({result.columnName(c), result.columnType(c)});
  // Rows keep reading from the result until they are edited: a list of
  // thousands of rows read once is converted row by row into one scratch row
  // instead of being copied whole into values first.
  const int nrow = result.rowCount();
  rows_.resize(static_cast<std::size_t>(nrow));
  for (int r = 0; r < nrow; ++r) rows_[static_cast<std::size_t>(r)].source = r;
  result_ = std::make_unique<db::Result>(std::move(result));
  cursor_ = 0;
  state_ = State::Browse;
}

void Query::ReadRow(int source, std::vector<db::Value>& values) const {
  const std::size_t ncol = columns_.size();
  values.resize(ncol);
  // Row and columns are the result's own, so no bounds checks are needed here.
  for (std::size_t c = 0; c < ncol; ++c)
    values[c] = db::Field(*result_, source, static_cast<int>(c)).AsValue(columns_[c].type);
}

const db::Value& Query::ValueOf(const Row& row, std::size_t column) const {
  if (row.source < 0) return row.values[column];
  // Only the columns asked for are converted, once per row.
  if (scratchRow_ != row.source) {
    scratch_.resize(columns_.size());
    scratchRead_.assign(columns_.size(), false);
    scratchRow_ = row.source;
  }
  if (!scratchRead_[column]) {
    scratch_[column] = db::Field(*result_, row.source, static_cast<int>(column)).AsValue(columns_[column].type);
    scratchRead_[column] = true;
  }
  return scratch_[column];
}

int Query::SourceRow(const db::Result*& result) const {
  const Row& row = CurrentRow();
  if (row.source >= 0) result = result_.get();
  return row.source;
}

std::optional<db::Field> Query::SourceField(int column) const {
  const Row& row = CurrentRow();
  if (row.source < 0 || column < 0 || static_cast<std::size_t>(column) >= columns_.size()) return std::nullopt;
  return db::Field(*result_, row.source, column);
}

void Query::Materialize(Row& row) {
  if (row.source < 0) return;
  ReadRow(row.source, row.values);
  row.source = -1;
}

std::int64_t Query::ExecSQL() {
  Close();
  return Run().affectedRows();
}

void Query::Close() {
  columns_.clear();
  rows_.clear();
  result_.reset();
  scratch_.clear();
  scratchRead_.clear();
  scratchRow_ = -1;
  cursor_ = 0;
  state_ = State::Inactive;
}

const std::string& Query::FieldName(int column) const { return columns_.at(static_cast<std::size_t>(column)).name; }

db::FieldType Query::FieldTypeOf(int column) const { return columns_.at(static_cast<std::size_t>(column)).type; }

int Query::FindField(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name == name) return static_cast<int>(i);
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (db::NamedSql::SameName(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Query::Row& Query::CurrentRow() {
  if (state_ == State::Inactive || cursor_ >= rows_.size()) throw DataSetError("the query has no current row", sql_);
  return rows_[cursor_];
}

const Query::Row& Query::CurrentRow() const {
  if (state_ == State::Inactive || cursor_ >= rows_.size()) throw DataSetError("the query has no current row", sql_);
  return rows_[cursor_];
}

const db::Value& Query::Value(int column) const {
  const Row& row = CurrentRow();
  if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
    throw DataSetError("column " + std::to_string(column) + " is not in the result", sql_);
  return ValueOf(row, static_cast<std::size_t>(column));
}

void Query::Edit() {
  if (state_ == State::Edit || state_ == State::Insert) return;
  Materialize(CurrentRow());
  editBackup_ = CurrentRow();
  state_ = State::Edit;
}

void Query::Append() {
  if (state_ == State::Inactive) throw DataSetError("append on a closed query", sql_);
  if (state_ == State::Edit || state_ == State::Insert) Post();
  Row row;
  row.values.resize(columns_.size());
  row.assigned.assign(columns_.size(), false);
  row.state = RowState::Inserted;
  rows_.push_back(std::move(row));
  cursor_ = rows_.size() - 1;
  state_ = State::Insert;
}

void Query::SetValue(int column, db::Value value) {
  if (state_ != State::Edit && state_ != State::Insert) throw DataSetError("the query is not in edit or insert mode", sql_);
  Row& row = CurrentRow();
  Materialize(row);
  if (column < 0 || static_cast<std::size_t>(column) >= row.values.size())
    throw DataSetError("column " + std::to_string(column) + " is not in the result", sql_);
  row.values[static_cast<std::size_t>(column)] = std::move(value);
  if (row.assigned.size() != row.values.size()) row.assigned.assign(row.values.size(), false);
  row.assigned[static_cast<std::size_t>(column)] = true;
}

void Query::Post() {
  if (state_ == State::Edit) {
    Row& row = CurrentRow();
    if (row.state == RowState::Unchanged && row.values != editBackup_.values) {
      row.original = editBackup_.values;
      row.state = RowState::Modified;
    }
  }
  if (state_ == State::Edit || state_ == State::Insert) state_ = State::Browse;
  if (!cachedUpdates_ && UpdatesPending()) ApplyUpdates();
}

void Query::Cancel() {
  if (state_ == State::Edit) {
    CurrentRow() = editBackup_;
  } else if (state_ == State::Insert) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(cursor_));
    if (cursor_ > 0 && cursor_ >= rows_.size()) cursor_ = rows_.size() - 1;
  }
  if (state_ == State::Edit || state_ == State::Insert) state_ = State::Browse;
}

void Query::SetUpdateTable(std::string table, std::vector<std::string> keyColumns) {
  updateTable_ = std::move(table);
  keyColumns_ = std::move(keyColumns);
}

bool Query::UpdatesPending() const {
  if (state_ == State::Edit || state_ == State::Insert) return true;
  for (const Row& r : rows_)
    if (r.state != RowState::Unchanged) return true;
  return false;
}

void Query::WriteRow(const Row& row) {
  const db::Connection& c = *connection_;
  db::Params params;
  std::string sql;
  if (row.state == RowState::Inserted) {
    std::string cols, vals;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (i >= row.assigned.size() || !row.assigned[i]) continue;  // the column default fills what was never set
      const std::string name = "v" + std::to_string(i);
      if (!cols.empty()) {
        cols += ", ";
        vals += ", ";
      }
      cols += c.QuoteIdentifier(columns_[i].name);
      vals += ":" + name;
      params.Set(name, row.values[i]);
    }
    sql = cols.empty() ? "INSERT INTO " + updateTable_ + " DEFAULT VALUES"
                       : "INSERT INTO " + updateTable_ + " (" + cols + ") VALUES (" + vals + ")";
  } else {
    std::string sets;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (row.values[i] == row.original[i]) continue;
      const std::string name = "v" + std::to_string(i);
      if (!sets.empty()) sets += ", ";
      sets += c.QuoteIdentifier(columns_[i].name) + " = :" + name;
      params.Set(name, row.values[i]);
    }
    if (sets.empty()) return;
    std::string where;
    for (std::size_t k = 0; k < keyColumns_.size(); ++k) {
      const int col = FindField(keyColumns_[k]);
      if (col < 0) throw DataSetError("key column \"" + keyColumns_[k] + "\" is not in the result", sql_);
      const db::Value& key = row.original[static_cast<std::size_t>(col)];
      if (!where.empty()) where += " and ";
      if (key.IsNull()) {
        where += c.QuoteIdentifier(keyColumns_[k]) + " is null";
      } else {
        const std::string name = "k" + std::to_string(k);
        where += c.QuoteIdentifier(keyColumns_[k]) + " = :" + name;
        params.Set(name, key);
      }
    }
    sql = "UPDATE " + updateTable_ + " SET " + sets + " WHERE " + where;
    const db::Result r = connection_->Execute(sql, params);
    if (r.affectedRows() != 1)
      throw DataSetError("the update changed " + std::to_string(r.affectedRows()) + " rows instead of one", sql);
    return;
  }
  (void)connection_->Execute(sql, params);
}

void Query::ApplyUpdates() {
  if (state_ == State::Edit || state_ == State::Insert) {
    const bool cached = cachedUpdates_;
    cachedUpdates_ = true;  // Post must not write on its own here
    Post();
    cachedUpdates_ = cached;
  }
  if (!UpdatesPending()) return;
  if (updateTable_.empty()) throw DataSetError("cached updates without an update table", sql_);
  if (keyColumns_.empty())
    for (const Row& r : rows_)
      if (r.state == RowState::Modified) throw DataSetError("cached updates of table " + updateTable_ + " without key columns", sql_);
  std::unique_ptr<db::Transaction> tx;
  if (!connection_->InTransaction()) tx = std::make_unique<db::Transaction>(*connection_);
  for (const Row& r : rows_)
    if (r.state != RowState::Unchanged) WriteRow(r);
  if (tx) tx->Commit();
  for (Row& r : rows_) {
    r.state = RowState::Unchanged;
    r.original.clear();
    r.assigned.clear();
  }
}

void Query::CancelUpdates() {
  if (state_ == State::Edit || state_ == State::Insert) Cancel();
  std::vector<Row> kept;
  for (Row& r : rows_) {
    if (r.state == RowState::Inserted) continue;
    if (r.state == RowState::Modified) r.values = r.original;
    r.state = RowState::Unchanged;
    r.original.clear();
    kept.push_back(std::move(r));
  }
  rows_ = std::move(kept);
  if (cursor_ > rows_.size()) cursor_ = rows_.size();
}

void Query::AddWhere(std::string_view condition) { SetSQL(WhereEditor::AddWhere(sql_, condition)); }
void Query::DeleteWhere() { SetSQL(WhereEditor::DeleteWhere(sql_)); }
void Query::SetOrderBy(std::string_view order) { SetSQL(WhereEditor::SetOrderBy(sql_, order)); }

std::int64_t Query::LastInsertId() const {
  // lastval() fails when the session drew nothing; inside the caller's
  // transaction a savepoint keeps that failure from spoiling it.
  const bool inTx = connection_->InTransaction();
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
