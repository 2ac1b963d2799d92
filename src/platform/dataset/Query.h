#pragma once
// A query on one connection with the row buffer the data-access code works on:
// a SELECT's rows are read whole into memory (fetch-all), walked with a cursor
// and may be edited or appended to. With cached updates the edits stay in the
// buffer until ApplyUpdates, which writes them as parameterised INSERT and
// UPDATE statements keyed by the update table's key columns, all in one
// transaction (or in the caller's, when one is open).
//
// Parameters are ":name" markers in the text with values in Params(). With
// automatic preparation the statement is prepared on the server once and reused
// while the text stays the same.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/db/Params.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Value.h"

namespace platform::dataset {

class Query {
 public:
  enum class State { Inactive, Browse, Edit, Insert };

  explicit Query(db::Connection& connection);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  [[nodiscard]] db::Connection& connection() const { return *connection_; }

  // Replaces the text; closes the query. A new text drops the prepared statement.
  void SetSQL(std::string text);
  [[nodiscard]] const std::string& SQL() const { return sql_; }
  void SetAutoPrepare(bool on) { autoPrepare_ = on; }
  [[nodiscard]] bool AutoPrepare() const { return autoPrepare_; }
  [[nodiscard]] bool Prepared() const { return prepared_ != nullptr && prepared_->prepared(); }
  void SetCachedUpdates(bool on) { cachedUpdates_ = on; }
  [[nodiscard]] bool CachedUpdates() const { return cachedUpdates_; }

  [[nodiscard]] db::Params& Params() { return params_; }
  [[nodiscard]] const db::Params& Params() const { return params_; }

  // Runs the text and reads every row; the cursor stands on the first one.
  void Open();
  // Runs the text without keeping rows; returns the rows it changed.
  std::int64_t ExecSQL();
  // Forgets the rows (and any pending cached updates).
  void Close();
  [[nodiscard]] bool Active() const { return state_ != State::Inactive; }
  [[nodiscard]] State state() const { return state_; }

  [[nodiscard]] int RecordCount() const { return static_cast<int>(rows_.size()); }
  [[nodiscard]] bool IsEmpty() const { return rows_.empty(); }
  [[nodiscard]] bool Eof() const { return cursor_ >= rows_.size(); }
  void First() { cursor_ = 0; }
  void Next() {
    if (cursor_ < rows_.size()) ++cursor_;
  }

  [[nodiscard]] int FieldCount() const { return static_cast<int>(columns_.size()); }
  [[nodiscard]] const std::string& FieldName(int column) const;
  [[nodiscard]] db::FieldType FieldTypeOf(int column) const;
  // Index of the column of that name (exact first, then ignoring ASCII case); -1 when none.
  [[nodiscard]] int FindField(std::string_view name) const;
  // The value of the current row; throws DataSetError without a current row.
  // The reference holds until the cursor moves, the row is edited or the query
  // closes (values of unedited rows are converted on demand into one buffer).
  [[nodiscard]] const db::Value& Value(int column) const;
  // The result's own field of the current row while that row is unedited, for
  // readers that convert its text straight into their own types (Value gives
  // the same value); nullopt once the row was edited or appended, or for a
  // column that is not there. Throws DataSetError without a current row.
  [[nodiscard]] std::optional<db::Field> SourceField(int column) const;
  // The same for a whole row: the result row of the current row and its result,
  // or -1 (result untouched) once the row was edited or appended. Columns are
  // the query's own (0 .. FieldCount()-1). Throws DataSetError without a current row.
  [[nodiscard]] int SourceRow(const db::Result*& result) const;

  // Editing the current row or a new one; Post keeps the change in the buffer.
  void Edit();
  void Append();
  void SetValue(int column, db::Value value);
  void Post();
  void Cancel();

  // Table and key columns that cached updates are written to.
  void SetUpdateTable(std::string table, std::vector<std::string> keyColumns);
  [[nodiscard]] bool UpdatesPending() const;
  // Posts a pending edit, then writes every changed and new row. Throws (and
  // keeps the buffer as it was) when a statement fails or an UPDATE finds no row.
  void ApplyUpdates();
  void CancelUpdates();

  // Where-editing of the text (see WhereEditor).
  void AddWhere(std::string_view condition);
  void DeleteWhere();
  void SetOrderBy(std::string_view order);

  // The value of the session's last sequence draw (PostgreSQL lastval()); 0 when
  // the session has drawn none.
  [[nodiscard]] std::int64_t LastInsertId() const;

 private:
  enum class RowState { Unchanged, Modified, Inserted };
  struct Row {
    std::vector<db::Value> values;
    std::vector<db::Value> original;
    std::vector<bool> assigned;  // columns set since the row was read or appended; empty when none
    RowState state = RowState::Unchanged;
    int source = -1;  // row of the result it still reads from; -1 once its values are its own
  };
  struct Column {
    std::string name;
    db::FieldType type = db::FieldType::Unknown;
  };

  db::Result Run();
  void WriteRow(const Row& row);
  Row& CurrentRow();
  const Row& CurrentRow() const;
  void ReadRow(int source, std::vector<db::Value>& values) const;
  // A value of the row: its own, or that of its result row converted into scratch_.
  const db::Value& ValueOf(const Row& row, std::size_t column) const;
  // Gives a row read from the result values of its own, before it is edited.
  void Materialize(Row& row);

  db::Connection* connection_;
  std::string sql_;
  db::Params params_;
  bool autoPrepare_ = false;
  bool cachedUpdates_ = false;
  std::unique_ptr<db::PreparedStatement> prepared_;
  std::vector<Column> columns_;
  std::vector<Row> rows_;
  std::unique_ptr<db::Result> result_;  // of the last Open, while the query is open
  mutable std::vector<db::Value> scratch_;
  mutable std::vector<bool> scratchRead_;
  mutable int scratchRow_ = -1;
  std::size_t cursor_ = 0;
  State state_ = State::Inactive;
  Row editBackup_;
  std::string updateTable_;
  std::vector<std::string> keyColumns_;
};

}  // namespace platform::dataset
