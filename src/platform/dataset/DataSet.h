#pragma once
// The row set the forms edit: rows held in memory, a cursor, browse / edit /
// insert states, current and old values, client-side sort and filter, events,
// and inserts, edits and deletes that are either cached until ApplyUpdates (all
// in one transaction) or written at once on Post and Delete.
//
// DataSet keeps the rows; where they come from and how changes are written is
// the subclass's: Query reads a SELECT and writes by key, MemDataSet holds rows
// built in code. Plain C++: the Qt views of the forms bind through
// DataSetListener and the event callbacks.
//
// Cursor: RecNo() is 1-based over the visible (filtered, sorted) rows. Next()
// from the last row leaves the cursor after it (Eof() true, no current row), as
// the read loops "for (First(); !Eof(); Next())" expect; Prior() from the first
// row stays there with Bof() true.
//
// Events: a before-event that throws stops the operation, nothing changed.
// "Data changed" and the listeners can be paused with DisableControls while a
// view is rebuilt; the other events always run.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSetListener.h"
#include "platform/db/FieldType.h"
#include "platform/db/Value.h"

namespace platform::dataset {

class FilterExpression;

// What a module declares about a field before or after the dataset opens;
// only what is set is applied: FieldDeclaration().Label("Nome").Width(40).
struct FieldDeclaration {
  std::optional<std::string> label;
  std::optional<bool> visible;
  std::optional<int> width;
  std::optional<bool> readOnly;
  std::optional<bool> currency;
  std::optional<bool> required;
  // Display texts of a Boolean's true and false (grids, lookups, searches).
  std::optional<std::pair<std::string, std::string>> booleanTexts;

  FieldDeclaration& Label(std::string v) { label = std::move(v); return *this; }
  FieldDeclaration& BooleanTexts(std::string yes, std::string no) {
    booleanTexts = {std::move(yes), std::move(no)};
    return *this;
  }
  FieldDeclaration& Visible(bool v) { visible = v; return *this; }
  FieldDeclaration& Width(int v) { width = v; return *this; }
  FieldDeclaration& ReadOnly(bool v) { readOnly = v; return *this; }
  FieldDeclaration& Currency(bool v) { currency = v; return *this; }
  FieldDeclaration& Required(bool v) { required = v; return *this; }
};

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // the row's text starts with the value
};

class DataSet {
 public:
  enum class State { Inactive, Browse, Edit, Insert };
  using Handler = std::function<void(DataSet&)>;
  using FieldHandler = std::function<void(DataSet&, DataField&)>;

  struct Events {
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete;
    Handler afterScroll;
    Handler onNewRecord;   // in state Insert, after the defaults were drawn: set further defaults here
    Handler onStateChange;
    Handler onDataChange;  // the "dataset changed" event; paused with the controls
    FieldHandler onFieldChange;
  };
  Events events;

  DataSet();
  virtual ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  // --- opening ---
  // Reads the rows; on an open dataset closes it first (pending changes are dropped).
  void Open();
  void Close();
  [[nodiscard]] bool Active() const { return state_ != State::Inactive; }
  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] bool Editing() const { return state_ == State::Edit || state_ == State::Insert; }
  // Reads the rows again keeping sort, filter and position (by the key fields
  // when there are any, else by record number). Throws with cached changes pending.
  void Refresh();

  // --- fields ---
  [[nodiscard]] int FieldCount() const { return static_cast<int>(fields_.size()); }
  [[nodiscard]] DataField& Fields(int index);
  [[nodiscard]] const DataField& Fields(int index) const;
  [[nodiscard]] const std::string& FieldName(int column) const { return Fields(column).name(); }
  [[nodiscard]] db::FieldType FieldTypeOf(int column) const { return Fields(column).type(); }
  // Index of the field of that name (exact first, then ignoring ASCII case); -1 when none.
  [[nodiscard]] int FindField(std::string_view name) const;
  // Throws DataSetError naming the field when there is none.
  [[nodiscard]] DataField& FieldByName(std::string_view name);
  // Labels, visibility, widths and flags kept for the field across reopen.
  void DeclareField(std::string name, FieldDeclaration declaration);
  // The fields that identify a row (refresh position, locate after save).
  void SetKeyFields(std::vector<std::string> names) { keyFields_ = std::move(names); }
  [[nodiscard]] const std::vector<std::string>& KeyFields() const { return keyFields_; }

  // --- values of the current row ---
  // Throws DataSetError without a current row.
  [[nodiscard]] const db::Value& Value(int column) const;
  [[nodiscard]] const db::Value& OldValue(int column) const;
  void SetValue(int column, db::Value value);
  // The value at a 1-based visible position without moving the cursor (grids
  // draw many rows); the edit buffer for the row being edited. Throws
  // DataSetError outside the rows.
  [[nodiscard]] const db::Value& ValueAt(int recNo, int column) const;

  // --- navigation ---
  [[nodiscard]] int RecordCount() const { return static_cast<int>(view_.size()); }
  [[nodiscard]] bool IsEmpty() const { return view_.empty(); }
  [[nodiscard]] bool Bof() const { return bof_; }
  [[nodiscard]] bool Eof() const;
  void First();
  void Last();
  void Next();
  void Prior();
  // 1-based position among the visible rows; 0 when there is no current row.
  [[nodiscard]] int RecNo() const;
  // Moves to that position (clamped to the rows); posts a pending edit first.
  void SetRecNo(int recNo);
  // Moves to the first visible row whose fields (names separated by ";") match
  // the values, compared on their text; false (cursor unchanged) when none does.
  bool Locate(std::string_view fieldNames, const std::vector<db::Value>& values, LocateOptions options = {});

  // --- editing ---
  void Edit();
  void Append();
  void Insert() { Append(); }
  void Post();
  void Cancel();
  void Delete();
  void SetCachedUpdates(bool on) { cachedUpdates_ = on; }
  [[nodiscard]] bool CachedUpdates() const { return cachedUpdates_; }
  [[nodiscard]] bool UpdatesPending() const;
  // Posts a pending edit, then writes every cached change at once. Throws when
  // a write fails, leaving the rows, their change marks and a pending edit as
  // they were before the call.
  void ApplyUpdates();
  // Drops every cached change: edits undone, inserts removed, deletes restored.
  void CancelUpdates();

  // --- order and filter (client side) ---
  // "nome DESC, codcidade": field names with an optional ASC or DESC, separated
  // by commas; an empty text keeps the read order. Throws DataSetError for
  // anything else or an unknown field (also when set before Open, at Open).
  void SetSort(std::string text);
  [[nodiscard]] const std::string& Sort() const { return sort_; }
  // The filter language of FilterExpression; empty shows every row.
  void SetFilter(std::string text);
  [[nodiscard]] const std::string& Filter() const { return filter_; }

  // --- views ---
  void AddListener(DataSetListener* listener);
  void RemoveListener(DataSetListener* listener);
  void DisableControls() { ++disabled_; }
  void EnableControls();
  [[nodiscard]] bool ControlsDisabled() const { return disabled_ > 0; }

 protected:
  struct Column {
    std::string name;
    db::FieldType type = db::FieldType::Unknown;
    unsigned typeOid = 0;
    int size = 0;
  };
  enum class RowState { Unchanged, Modified, Inserted, Deleted };
  struct Row {
    std::uint64_t id = 0;
    std::vector<db::Value> values;
    std::vector<db::Value> original;  // as read; empty for an inserted row
    std::vector<bool> assigned;       // set since insert (inserts write only these)
    RowState state = RowState::Unchanged;
    // Row of the subclass's own store whose values this row shows unchanged (see
    // ReadsRowsOnDemand); -1 for a row built in memory, appended or edited.
    int source = -1;
  };
  // One change handed to the writer.
  struct Change {
    const Row* row;
    RowState kind;  // Modified, Inserted or Deleted
  };

  // Reads the columns and rows. Called by Open and Refresh.
  virtual void Load(std::vector<Column>& columns, std::vector<std::vector<db::Value>>& rows) = 0;
  // Writes the changes, all or none (the subclass's transaction). The default
  // writes nothing: rows built in memory have nowhere else to go.
  virtual void Write(const std::vector<Change>& changes);
  // Fills the defaults of a new row (values and assigned) before onNewRecord.
  virtual void DrawDefaults(std::vector<db::Value>& values, std::vector<bool>& assigned);
  // Called by Close after the rows are dropped.
  virtual void Closed() {}
  // True when Load leaves the rows in the subclass's own store: it gives them as
  // empty value lists, and a row's values are converted by ReadRow when first
  // needed. A list of thousands of rows read once through the typed readers is
  // then never copied whole into values.
  [[nodiscard]] virtual bool ReadsRowsOnDemand() const { return false; }
  virtual void ReadRow(int source, std::vector<db::Value>& values) const;
  // The store row the current row still shows unchanged; -1 while editing or
  // inserting, or once the row was edited. Throws DataSetError without a current row.
  [[nodiscard]] int CurrentSourceRow() const;

  [[nodiscard]] const std::vector<Column>& columns() const { return columns_; }
  // The values of every row as they stand (for a reload of rows built in memory).
  [[nodiscard]] std::vector<std::vector<db::Value>> RowValues() const;
  [[nodiscard]] const std::vector<db::Value>& CurrentValues() const;
  [[nodiscard]] std::string DescribeSource() const { return source_; }
  void SetSourceDescription(std::string text) { source_ = std::move(text); }

 private:
  friend class DataField;
  Row& CurrentRow();
  const Row& CurrentRow() const;
  // The values of a row, converted from the subclass's store on first use.
  const std::vector<db::Value>& ValuesOf(const Row& row) const;
  void Build(std::vector<Column> columns, std::vector<std::vector<db::Value>> rows);
  void RebuildView(std::optional<std::uint64_t> keepRow);
  void CheckActive(const char* what) const;
  void SetState(State state);
  void Scrolled();
  void Changed();
  void NotifyField(DataField& field);
  void CommitPost();
  std::vector<std::pair<int, bool>> ParseSort(const std::string& text) const;

  std::vector<Column> columns_;
  std::vector<std::unique_ptr<DataField>> fields_;
  std::map<std::string, FieldDeclaration> declarations_;  // by folded name
  std::vector<std::string> keyFields_;
  std::vector<Row> rows_;
  std::vector<Row> deleted_;          // cached deletes, until applied or cancelled
  std::vector<std::size_t> view_;     // indexes into rows_, filtered and sorted
  std::size_t cursor_ = 0;            // index into view_; == size() after the last
  bool bof_ = true;
  State state_ = State::Inactive;
  Row buffer_;                        // the row being edited or inserted
  std::size_t insertAt_ = 0;          // view position the new row shows at
  bool cachedUpdates_ = false;
  std::uint64_t nextRowId_ = 1;
  std::string sort_;
  std::vector<std::pair<int, bool>> sortKeys_;  // field index, descending
  std::string filter_;
  std::unique_ptr<FilterExpression> filterExpr_;
  std::vector<DataSetListener*> listeners_;
  int disabled_ = 0;
  bool changedWhileDisabled_ = false;
  std::string source_;
};

}  // namespace platform::dataset
