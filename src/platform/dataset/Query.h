#pragma once
// A dataset read from a SELECT on one connection. Rows are read whole into
// memory (fetch-all) and kept in the server's result until they are edited, their
// values converted when first asked for; they are edited as DataSet describes; changes are written as
// parameterised INSERT, UPDATE and DELETE statements keyed by the update
// table's key columns: at once on Post/Delete, or with cached updates all
// together in one transaction at ApplyUpdates (or in the caller's, when one is
// open).
//
// A row written back (UPDATE) changes only the columns edited, and only while
// each still holds what this dataset last knew of it (as read, or as its own
// last write left it) or already holds the new value: a column another session
// changed since is never overwritten unseen. Such a row, like one deleted
// meanwhile, raises RowGoneError with nothing of it written; other columns of
// the row, changed by other sessions, stay as they are.
//
// Parameters are ":name" markers in the text with values in Params(). With
// automatic preparation the statement is prepared on the server once and reused
// while the text stays the same.
//
// Defaults: with an update table and SetDrawDefaults(true), Append draws the table's column defaults for
// the columns of the result (a serial key takes the next value of its
// sequence), as the edit forms show the new key at once. A key drawn for a row
// that is then cancelled is not given back.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/FieldType.h"
#include "platform/db/Params.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Value.h"

namespace platform::dataset {

class Query : public DataSet {
 public:
  explicit Query(db::Connection& connection);
  ~Query() override;

  [[nodiscard]] db::Connection& connection() const { return *connection_; }
  // Points the query at another connection (closes it).
  void SetConnection(db::Connection& connection);

  // Replaces the text; closes the query. A new text drops the prepared statement.
  void SetSQL(std::string text);
  [[nodiscard]] const std::string& SQL() const { return sql_; }
  // The ":name" parameters of the text in the order they first appear.
  [[nodiscard]] std::vector<std::string> ParamNames() const;
  void SetAutoPrepare(bool on) { autoPrepare_ = on; }
  [[nodiscard]] bool AutoPrepare() const { return autoPrepare_; }
  [[nodiscard]] bool Prepared() const { return prepared_ != nullptr && prepared_->prepared(); }

  [[nodiscard]] db::Params& Params() { return params_; }
  [[nodiscard]] const db::Params& Params() const { return params_; }

  // Runs the text without keeping rows; returns the rows it changed.
  std::int64_t ExecSQL();
  // Runs the text and hands its rows over without opening the dataset (which
  // stays closed): a reader that turns every row once into its own objects
  // needs no dataset rows. OpenResult opens the dataset on rows so read, for a
  // reader that finds it needs the dataset after all, without running the text again.
  [[nodiscard]] db::Result Select();
  void OpenResult(db::Result rows);
  // The same with the values in the order the text first names its parameters
  // (names[i] is the i-th of ParamNames()) instead of Params(), which stays as
  // it is: a statement of many values run many times binds without a look-up
  // per value. Throws db::DbError when the names are not the text's, in order.
  std::int64_t ExecSQLInOrder(const std::vector<std::string_view>& names, const std::vector<const db::Value*>& values);

  // Table and key columns that changes are written to; the key columns also
  // become the dataset's key fields.
  void SetUpdateTable(std::string table, std::vector<std::string> keyColumns);
  [[nodiscard]] const std::string& UpdateTable() const { return updateTable_; }
  // Writes only the columns the update table has, leaving out the columns a
  // join or an expression added to the result (off by default).
  void SetWriteTableColumnsOnly(bool on) { tableColumnsOnly_ = on; }
  // The current row's values of the update table's columns (those written;
  // a result with columns of other tables needs SetWriteTableColumnsOnly),
  // as read (OldValue), and as stored now by its key: nullopt once another
  // session deleted it. With `lock` the stored row is taken (FOR UPDATE) to
  // the end of the caller's transaction, so the write that follows lands on
  // what was compared. Need an update table with key columns.
  [[nodiscard]] std::vector<db::Value> ReadRowValues();
  [[nodiscard]] std::optional<std::vector<db::Value>> StoredRowValues(bool lock);
  // Whether the stored row (locked) still holds every value read: false once
  // another session changed or deleted it.
  [[nodiscard]] bool StoredRowUnchanged();
  // Whether Append draws the update table's column defaults (off by default: the
  // data-access objects draw their keys themselves).
  void SetDrawDefaults(bool on) { drawDefaults_ = on; }

  // Where-editing of the text (see WhereEditor).
  void AddWhere(std::string_view condition);
  void DeleteWhere();
  void SetOrderBy(std::string_view order);

  // The value of the session's last sequence draw (PostgreSQL lastval()); 0 when
  // the session has drawn none.
  [[nodiscard]] std::int64_t LastInsertId() const;

  // The result's own field of the current row while that row is unedited, for
  // readers that convert its text straight into their own types (Value gives
  // the same value); nullopt while editing, once the row was edited or appended,
  // or for a column that is not there. Throws DataSetError without a current row.
  [[nodiscard]] std::optional<db::Field> SourceField(int column) const;
  // The same for a whole row: the result row of the current row and its result,
  // or -1 (result untouched) when SourceField would give nullopt. Columns are
  // the query's own (0 .. FieldCount()-1).
  [[nodiscard]] int SourceRow(const db::Result*& result) const;

 protected:
  void Load(std::vector<Column>& columns, std::vector<std::vector<db::Value>>& rows) override;
  void Write(const std::vector<Change>& changes) override;
  void DrawDefaults(std::vector<db::Value>& values, std::vector<bool>& assigned) override;
  void Closed() override;
  [[nodiscard]] bool ReadsRowsOnDemand() const override { return true; }
  void ReadRow(int source, std::vector<db::Value>& values) const override;

 private:
  db::Result Run();
  // What the store made of one written column of a row (by the row's id),
  // kept in stored_ once every change of the call is written.
  struct Stored {
    std::uint64_t row;
    std::size_t column;
    db::Value value;
  };
  void WriteRow(const Row& row, RowState kind, std::vector<Stored>& stored);
  // The condition that the column (of the current statement's table) still
  // holds the value of parameter `known` or already the value of `written`.
  std::string Unchanged(std::size_t column, const std::string& known, const std::string& written, bool knownNull);
  // Why a checked UPDATE changed no row, for the log: the row gone, or the columns changed.
  std::string WhyUnchanged(const std::string& conditions, const std::vector<std::size_t>& checked,
                           const std::string& key, const db::Params& params);
  std::vector<std::size_t> StoredColumns();
  std::string KeyCondition(const Row& row, db::Params& params) const;

  db::Connection* connection_;
  std::string sql_;
  db::Params params_;
  std::unique_ptr<db::Result> result_;  // of the last Open or Refresh, while the query is open
  std::unique_ptr<db::Result> given_;   // rows OpenResult hands to Load in place of a run
  bool autoPrepare_ = false;
  std::unique_ptr<db::PreparedStatement> prepared_;
  std::string updateTable_;
  std::vector<std::string> keyColumns_;
  bool drawDefaults_ = false;
  bool tableColumnsOnly_ = false;
  // Columns of the update table (folded names) with their types as the server
  // writes them (precision included), read from the catalogue once.
  std::optional<std::vector<std::pair<std::string, std::string>>> tableColumns_;
  void ReadTableColumns();
  [[nodiscard]] bool Writable(const std::string& column);
  // The column's type text; empty when the catalogue does not name it.
  [[nodiscard]] std::string ColumnType(const std::string& column);
  // Per row written by this query (by row id), per column, what the store holds
  // since: a column's precision, type or trigger may have made something else
  // of the value written, and the next write of the row compares with that.
  // Unset: as read. Dropped when the rows are read again.
  std::unordered_map<std::uint64_t, std::vector<std::optional<db::Value>>> stored_;
  // Default expressions of the update table by column, read from the catalogue once.
  std::optional<std::vector<std::pair<std::string, std::string>>> defaults_;
};

}  // namespace platform::dataset
