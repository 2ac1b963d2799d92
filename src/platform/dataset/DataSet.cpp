/*
 * Holds the rows that Load reads and moves a cursor over them. rows_ keeps the loaded rows in load
 * order; view_ lists the indexes that pass the filter, in sort order, and cursor_ is a position in
 * view_, with view_.size() standing for the end. Edits live in buffer_ until posted, and moves,
 * sorting, filtering and Refresh post them first. Open and Refresh go through Load, Build and
 * RebuildView, then report through the events and the listeners, where SetState, Changed, Scrolled
 * and NotifyField decide who is told while controls are disabled.
 */
#include "platform/dataset/DataSet.h"

#include <algorithm>

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FilterExpression.h"
#include "platform/dataset/ValueText.h"
#include "platform/db/NamedSql.h"

namespace platform::dataset {

DataSet::DataSet() = default;

DataSet::~DataSet() {
  // Each listener is told once, after it was forgotten, so that it may unbind
  // itself (or others) without touching this dataset's list again.
  while (!listeners_.empty()) {
    DataSetListener* l = listeners_.front();
    listeners_.erase(listeners_.begin());
    // The back link goes before the call: a listener that destroys itself inside DataSetDestroyed
    // then holds no pointer to this dataset.
    std::erase(l->datasets_, this);
    l->DataSetDestroyed(*this);
  }
}

DataSetListener::~DataSetListener() {
  // Walks a copy, because RemoveListener erases from datasets_ during the loop.
  for (DataSet* d : std::vector<DataSet*>(datasets_)) d->RemoveListener(this);
}

// --- opening ---------------------------------------------------------------

void DataSet::Open() {
  Close();  // an open dataset reads its rows again (parameters may have changed)
  if (events.beforeOpen) events.beforeOpen(*this);
  // Load fills locals, so one that throws leaves the dataset closed, without half-read rows.
  std::vector<Column> columns;
  std::vector<std::vector<db::Value>> rows;
  Load(columns, rows);
  Build(std::move(columns), std::move(rows));
  try {
    // Both texts name columns, so they can be parsed only after Build. They are checked before the
    // state changes and before anyone is told that the dataset is open.
    sortKeys_ = ParseSort(sort_);
    filterExpr_.reset();
    if (!filter_.empty())
      filterExpr_ = FilterExpression::Parse(filter_, [this](std::string_view n) { return FindField(n); });
  } catch (...) {
    // A sort or filter that does not fit the columns: the dataset stays closed.
    columns_.clear();
    fields_.clear();
    rows_.clear();
    throw;
  }
  RebuildView(std::nullopt);
  cursor_ = 0;
  bof_ = true;
  // From here on handlers may read the rows, so columns, view and cursor have to be complete
  // before this call.
  SetState(State::Browse);
  Changed();
  if (events.afterOpen) events.afterOpen(*this);
  Scrolled();
}

void DataSet::Build(std::vector<Column> columns, std::vector<std::vector<db::Value>> rows) {
  columns_ = std::move(columns);
  // Fields are made anew at each Open and Refresh: a DataField pointer or reference taken earlier
  // is dangling afterwards, so look it up again by name.
  fields_.clear();
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const Column& c = columns_[i];
    auto field = std::make_unique<DataField>(*this, static_cast<int>(i), c.name, c.type, c.typeOid, c.size);
    const auto d = declarations_.find(ValueText::Fold(c.name));
    if (d != declarations_.end()) {
      const FieldDeclaration& f = d->second;
      if (f.label) field->setDisplayLabel(*f.label);
      if (f.visible) field->setVisible(*f.visible);
      if (f.width) field->setDisplayWidth(*f.width);
      if (f.readOnly) field->setReadOnly(*f.readOnly);
      if (f.currency) field->setCurrency(*f.currency);
      if (f.required) field->setRequired(*f.required);
      if (f.booleanTexts) field->setBooleanTexts(f.booleanTexts->first, f.booleanTexts->second);
    }
    fields_.push_back(std::move(field));
  }
  rows_.clear();
  deleted_.clear();
  rows_.reserve(rows.size());
  const bool onDemand = ReadsRowsOnDemand();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row row;
    // Ids go on counting across reloads. RebuildView relies on them to find a row again after its
    // index in view_ has changed; Refresh gives new ids and so goes by key values.
    row.id = nextRowId_++;
    if (onDemand) {
      // Only the number of entries in rows counts here; the values are read by ValuesOf when first
      // needed.
      row.source = static_cast<int>(i);
    } else {
      row.values = std::move(rows[i]);
      // A short row is filled up with nulls, so a valid column index is valid in the row too.
      row.values.resize(columns_.size());
    }
    // assigned stays empty: only the edit buffer and inserted rows use it.
    rows_.push_back(std::move(row));
  }
}

void DataSet::Close() {
  if (!Active()) return;
  if (events.beforeClose) events.beforeClose(*this);
  columns_.clear();
  fields_.clear();
  rows_.clear();
  deleted_.clear();
  view_.clear();
  cursor_ = 0;
  bof_ = true;
  // An edit not yet posted is dropped here, as changes not yet applied were with the rows above;
  // beforeClose is the last point where a handler can save them.
  buffer_ = Row();
  SetState(State::Inactive);
  Changed();
  Closed();
  if (events.afterClose) events.afterClose(*this);
}

void DataSet::Refresh() {
  CheckActive("refresh");
  // Post comes first, since the posted row may itself become a change not yet applied, which the
  // next line refuses to discard.
  if (Editing()) Post();
  if (UpdatesPending()) throw DataSetError("refresh with changes not yet applied: apply or cancel them first", source_);
  // Remember where the cursor stood: by key values when the dataset has key fields.
  std::vector<std::pair<std::string, db::Value>> key;
  const int recNo = RecNo();
  if (!Eof() && !view_.empty())
    for (const auto& k : keyFields_) {
      // Keys are kept by name and value, since Build below replaces the rows and their ids.
      const int i = FindField(k);
      if (i >= 0) key.emplace_back(k, Value(i));
    }
  std::vector<Column> columns;
  std::vector<std::vector<db::Value>> rows;
  // A Load that throws leaves the old rows and the cursor in place.
  Load(columns, rows);
  Build(std::move(columns), std::move(rows));
  // sortKeys_ and filterExpr_ are not parsed again and refer to columns by index, so Load must
  // give the same columns in the same order as at Open.
  RebuildView(std::nullopt);
  bool placed = false;
  if (!key.empty()) {
    for (std::size_t v = 0; v < view_.size() && !placed; ++v) {
      const Row& r = rows_[view_[v]];
      bool same = true;
      for (const auto& [name, value] : key)
        if (ValuesOf(r)[static_cast<std::size_t>(FindField(name))] != value) same = false;
      if (same) {
        cursor_ = v;
        placed = true;
      }
    }
  }
  // Without a match the cursor keeps its place as far as the rows allow: from record 5 with 3 rows
  // left, min(4, 2) gives index 2, the third row. From the end, where RecNo is 0, it goes to the
  // first.
  if (!placed) cursor_ = view_.empty() ? 0 : std::min<std::size_t>(recNo > 0 ? recNo - 1 : 0, view_.size() - 1);
  bof_ = cursor_ == 0;
  Changed();
  Scrolled();
}

// --- fields ------------------------------------------------------------------

DataField& DataSet::Fields(int index) {
  if (index < 0 || index >= FieldCount()) throw DataSetError("no field " + std::to_string(index), source_);
  return *fields_[static_cast<std::size_t>(index)];
}

const DataField& DataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) throw DataSetError("no field " + std::to_string(index), source_);
  return *fields_[static_cast<std::size_t>(index)];
}

int DataSet::FindField(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name == name) return static_cast<int>(i);
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (db::NamedSql::SameName(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

DataField& DataSet::FieldByName(std::string_view name) {
  const int i = FindField(name);
  if (i < 0) throw DataSetError("field \"" + std::string(name) + "\" not found", source_);
  return Fields(i);
}

void DataSet::DeclareField(std::string name, FieldDeclaration declaration) {
  // On a closed dataset there are no columns, so this finds nothing and the declaration is only
  // stored.
  const int i = FindField(name);
  if (i >= 0) {
    DataField& f = Fields(i);
    if (declaration.label) f.setDisplayLabel(*declaration.label);
    if (declaration.visible) f.setVisible(*declaration.visible);
    if (declaration.width) f.setDisplayWidth(*declaration.width);
    if (declaration.readOnly) f.setReadOnly(*declaration.readOnly);
    if (declaration.currency) f.setCurrency(*declaration.currency);
    if (declaration.required) f.setRequired(*declaration.required);
    if (declaration.booleanTexts) f.setBooleanTexts(declaration.booleanTexts->first, declaration.booleanTexts->second);
  }
  // Kept for the next opening merged with what was declared before: a later
  // declaration of one property leaves the others as they were.
  FieldDeclaration& guardada = declarations_[ValueText::Fold(name)];
  // Moved only now: the open field above has already taken its copy.
  if (declaration.label) guardada.label = std::move(declaration.label);
  if (declaration.visible) guardada.visible = declaration.visible;
  if (declaration.width) guardada.width = declaration.width;
  if (declaration.readOnly) guardada.readOnly = declaration.readOnly;
  if (declaration.currency) guardada.currency = declaration.currency;
  if (declaration.required) guardada.required = declaration.required;
  if (declaration.booleanTexts) guardada.booleanTexts = std::move(declaration.booleanTexts);
}

// --- values ------------------------------------------------------------------

DataSet::Row& DataSet::CurrentRow() {
  if (Editing()) return buffer_;
  if (!Active() || cursor_ >= view_.size()) throw DataSetError("the dataset has no current row", source_);
  return rows_[view_[cursor_]];
}

const DataSet::Row& DataSet::CurrentRow() const {
  if (Editing()) return buffer_;
  if (!Active() || cursor_ >= view_.size()) throw DataSetError("the dataset has no current row", source_);
  return rows_[view_[cursor_]];
}

const std::vector<db::Value>& DataSet::ValuesOf(const Row& row) const {
  // A row with a source but no full set of values has not been read yet; after the first read the
  // values stay cached in it.
  if (row.source >= 0 && row.values.size() != columns_.size()) {
    // Every row lives in rows_ or buffer_, members of a dataset that is never
    // itself const: filling the cache in place is sound.
    ReadRow(row.source, const_cast<Row&>(row).values);
  }
  return row.values;
}

// This version gives nulls. Any replacement must also leave one value per column, or ValuesOf
// would take the row as unread at every call.
void DataSet::ReadRow(int, std::vector<db::Value>& values) const { values.resize(columns_.size()); }

int DataSet::CurrentSourceRow() const {
  const Row& row = CurrentRow();
  return Editing() ? -1 : row.source;
}

const std::vector<db::Value>& DataSet::CurrentValues() const { return ValuesOf(CurrentRow()); }

const db::Value& DataSet::Value(int column) const {
  const std::vector<db::Value>& values = ValuesOf(CurrentRow());
  if (column < 0 || static_cast<std::size_t>(column) >= values.size())
    throw DataSetError("column " + std::to_string(column) + " is not in the result", source_);
  return values[static_cast<std::size_t>(column)];
}

const db::Value& DataSet::ValueAt(int recNo, int column) const {
  // Only the row being edited shows the buffer; during an insert each record number still means a
  // stored row.
  if (Editing() && state_ == State::Edit && recNo == RecNo()) return Value(column);
  if (!Active() || recNo < 1 || static_cast<std::size_t>(recNo) > view_.size())
    throw DataSetError("row " + std::to_string(recNo) + " is not among the rows", source_);
  const std::vector<db::Value>& values = ValuesOf(rows_[view_[static_cast<std::size_t>(recNo - 1)]]);
  if (column < 0 || static_cast<std::size_t>(column) >= values.size())
    throw DataSetError("column " + std::to_string(column) + " is not in the result", source_);
  return values[static_cast<std::size_t>(column)];
}

const db::Value& DataSet::OldValue(int column) const {
  const Row& row = CurrentRow();
  // ValuesOf also loads a row read on demand, which the direct use of row.values below depends on.
  if (column < 0 || static_cast<std::size_t>(column) >= ValuesOf(row).size())
    throw DataSetError("column " + std::to_string(column) + " is not in the result", source_);
  if (row.state == RowState::Inserted || row.original.empty()) return row.values[static_cast<std::size_t>(column)];
  return row.original[static_cast<std::size_t>(column)];
}

void DataSet::SetValue(int column, db::Value value) {
  if (!Editing()) throw DataSetError("the dataset is not in edit or insert mode", source_);
  if (column < 0 || static_cast<std::size_t>(column) >= buffer_.values.size())
    throw DataSetError("column " + std::to_string(column) + " is not in the result", source_);
  const auto c = static_cast<std::size_t>(column);
  // Refused here, where the column is known: libpq would cut the text at the NUL.
  if (const std::string* text = value.text(); text != nullptr && text->find('\0') != std::string::npos)
    throw DataSetError("column \"" + fields_[c]->name() + "\": a text holding a NUL byte cannot be stored in PostgreSQL",
                       source_);
  // Compared before the move. An equal value is still marked as assigned but sends no notice,
  // which also ends the loop when two field handlers set each other's fields and the values have
  // settled.
  const bool differs = buffer_.values[c] != value;
  buffer_.values[c] = std::move(value);
  buffer_.assigned[c] = true;
  if (differs) NotifyField(*fields_[c]);
}

// --- navigation --------------------------------------------------------------

bool DataSet::Eof() const { return !Active() || cursor_ >= view_.size(); }

int DataSet::RecNo() const {
  if (!Active() || cursor_ >= view_.size()) return 0;
  return static_cast<int>(cursor_) + 1;
}

void DataSet::First() {
  CheckActive("move");
  // Posted before the move, because the buffer belongs to the row under the cursor; if Post
  // throws, the move does not happen.
  if (Editing()) Post();
  cursor_ = 0;
  bof_ = true;
  Scrolled();
}

void DataSet::Last() {
  CheckActive("move");
  if (Editing()) Post();
  cursor_ = view_.empty() ? 0 : view_.size() - 1;
  // On a row, bof_ stays false even if it is the first, so a backward loop that tests it still
  // visits that row.
  bof_ = view_.empty();
  Scrolled();
}

void DataSet::Next() {
  CheckActive("move");
  if (Editing()) Post();
  // May step one past the last row, which is Eof, but no further: with 3 rows, index 2 goes to 3
  // and stays.
  if (cursor_ < view_.size()) ++cursor_;
  bof_ = false;
  Scrolled();
}

void DataSet::Prior() {
  CheckActive("move");
  if (Editing()) Post();
  // From the end this goes back to the last row. Reaching the first row does not set bof_; only a
  // further Prior there does.
  if (cursor_ >= view_.size() && !view_.empty()) cursor_ = view_.size() - 1;
  else if (cursor_ > 0) --cursor_;
  else bof_ = true;
  if (cursor_ > 0) bof_ = false;
  Scrolled();
}

void DataSet::SetRecNo(int recNo) {
  CheckActive("move");
  if (Editing()) Post();
  if (view_.empty()) return;
  const int n = std::clamp(recNo, 1, RecordCount());
  cursor_ = static_cast<std::size_t>(n - 1);
  bof_ = cursor_ == 0;
  Scrolled();
}

bool DataSet::Locate(std::string_view fieldNames, const std::vector<db::Value>& values, LocateOptions options) {
  CheckActive("locate");
  std::vector<int> cols;
  std::size_t start = 0;
  while (start <= fieldNames.size()) {
    const std::size_t end = std::min(fieldNames.find(';', start), fieldNames.size());
    std::string_view name = fieldNames.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) cols.push_back(FieldByName(name).index());
    start = end + 1;
  }
  if (cols.size() != values.size())
    throw DataSetError("locate with " + std::to_string(cols.size()) + " fields and " + std::to_string(values.size()) + " values", source_);
  auto same = [&](const Row& r) {
    for (std::size_t k = 0; k < cols.size(); ++k) {
      const DataField& f = *fields_[static_cast<std::size_t>(cols[k])];
      const db::Value& have = ValuesOf(r)[static_cast<std::size_t>(cols[k])];
      // Null matches only null, not an empty text, although TextOf writes both as "".
      if (values[k].IsNull() || have.IsNull()) {
        if (values[k].IsNull() != have.IsNull()) return false;
        continue;
      }
      // Compared as plain text, so a searched integer 5 also finds a stored text "5".
      std::string a = f.TextOf(have, false), b = f.TextOf(values[k], false);
      if (options.caseInsensitive) {
        a = ValueText::Fold(a);
        b = ValueText::Fold(b);
      }
      if (options.partialKey ? a.compare(0, b.size(), b) != 0 : a != b) return false;
    }
    return true;
  };
  for (std::size_t v = 0; v < view_.size(); ++v) {
    if (!same(rows_[view_[v]])) continue;
    if (Editing()) Post();
    cursor_ = v;
    bof_ = v == 0;
    Scrolled();
    return true;
  }
  // No match: the cursor and any open edit are left as they were.
  return false;
}

// --- sort and filter ---------------------------------------------------------

std::vector<std::pair<int, bool>> DataSet::ParseSort(const std::string& text) const {
  std::vector<std::pair<int, bool>> keys;
  std::size_t start = 0;
  bool any = text.find_first_not_of(" \t") != std::string::npos;
  if (!any) return keys;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(',', start), text.size());
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = start; i < end; ++i) {
      const char c = text[i];
      if (c == ' ' || c == '\t') {
        if (!word.empty()) words.push_back(std::move(word)), word.clear();
      } else {
        word += c;
      }
    }
    if (!word.empty()) words.push_back(std::move(word));
    // Empty pieces are errors here, so "nome," is refused; a wholly blank text has already
    // returned above.
    if (words.empty() || words.size() > 2) throw DataSetError("sort \"" + text + "\": expected a field name and ASC or DESC between commas", source_);
    bool desc = false;
    if (words.size() == 2) {
      const std::string dir = ValueText::Fold(words[1]);
      if (dir == "desc") desc = true;
      else if (dir != "asc") throw DataSetError("sort \"" + text + "\": \"" + words[1] + "\" is neither ASC nor DESC", source_);
    }
    const int field = FindField(words[0]);
    if (field < 0) throw DataSetError("sort \"" + text + "\": unknown field \"" + words[0] + "\"", source_);
    // With columns id and nome, "nome desc, id" gives (1, true), (0, false); the earlier key
    // weighs more.
    keys.emplace_back(field, desc);
    start = end + 1;
  }
  return keys;
}

void DataSet::SetSort(std::string text) {
  if (Active()) {
    if (Editing()) Post();
    // Parsed before anything is stored, so a bad text throws and the old sort stays in force.
    sortKeys_ = ParseSort(text);
    sort_ = std::move(text);
    const std::optional<std::uint64_t> keep =
        cursor_ < view_.size() ? std::optional<std::uint64_t>(rows_[view_[cursor_]].id) : std::nullopt;
    RebuildView(keep);
    Changed();
    Scrolled();
  } else {
    sort_ = std::move(text);
  }
}

void DataSet::SetFilter(std::string text) {
  if (Active()) {
    if (Editing()) Post();
    // Built apart so that a text that does not parse leaves the old filter working; a blank text
    // leaves it null, which removes the filter.
    std::unique_ptr<FilterExpression> expr;
    if (text.find_first_not_of(" \t") != std::string::npos)
      expr = FilterExpression::Parse(text, [this](std::string_view n) { return FindField(n); });
    filterExpr_ = std::move(expr);
    filter_ = std::move(text);
    const std::optional<std::uint64_t> keep =
        cursor_ < view_.size() ? std::optional<std::uint64_t>(rows_[view_[cursor_]].id) : std::nullopt;
    RebuildView(keep);
    Changed();
    Scrolled();
  } else {
    filter_ = std::move(text);
  }
}

// Without keepRow the caller must place cursor_ itself, since its old position means nothing in
// the new view.
void DataSet::RebuildView(std::optional<std::uint64_t> keepRow) {
  view_.clear();
  view_.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (filterExpr_) {
      const Row& r = rows_[i];
      // The filter sees display texts, so a currency or Boolean field is matched as the user sees
      // it.
      const bool match = filterExpr_->Matches(
          [&](int f) { return fields_[static_cast<std::size_t>(f)]->TextOf(ValuesOf(r)[static_cast<std::size_t>(f)], true); });
      if (!match) continue;
    }
    view_.push_back(i);
  }
  if (!sortKeys_.empty()) {
    // Stable, so rows with equal keys keep their load order. Comparing also reads the values of
    // rows that were left to be read on demand.
    std::stable_sort(view_.begin(), view_.end(), [this](std::size_t a, std::size_t b) {
      for (const auto& [field, desc] : sortKeys_) {
        const auto f = static_cast<std::size_t>(field);
        const bool numeric = columns_[f].type == db::FieldType::Numeric;
        const int c = ValueText::Compare(ValuesOf(rows_[a])[f], ValuesOf(rows_[b])[f], numeric);
        if (c != 0) return desc ? c > 0 : c < 0;
      }
      return false;
    });
  }
  if (keepRow) {
    for (std::size_t v = 0; v < view_.size(); ++v)
      if (rows_[view_[v]].id == *keepRow) {
        cursor_ = v;
        bof_ = v == 0;
        return;
      }
    // The row is filtered out: stay at the same position, as far as it goes (the
    // last row that is left; a position past it would leave no current row).
    if (cursor_ >= view_.size()) cursor_ = view_.empty() ? 0 : view_.size() - 1;
    bof_ = cursor_ == 0;
  }
}

std::vector<std::vector<db::Value>> DataSet::RowValues() const {
  std::vector<std::vector<db::Value>> out;
  out.reserve(rows_.size());
  // Takes the rows in load order, whatever the filter and sort, with their stored values rather
  // than those of an open edit.
  for (const Row& r : rows_) out.push_back(ValuesOf(r));
  return out;
}

// --- notifications -------------------------------------------------------------

void DataSet::CheckActive(const char* what) const {
  if (!Active()) throw DataSetError(std::string(what) + " on a closed dataset", source_);
}

template <class F>
void DataSet::Notify(F&& tell) {
  // A listener may unbind or destroy others while it is told: each one is
  // looked up again before it is called, so a removed one is never reached.
  const std::vector<DataSetListener*> snapshot(listeners_);
  // Only the pointers are compared, so a destroyed listener is not touched. One added meanwhile
  // waits for the next notice.
  for (DataSetListener* l : snapshot)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) tell(*l);
}

void DataSet::SetState(State state) {
  if (state_ == state) return;
  state_ = state;
  if (events.onStateChange) events.onStateChange(*this);
  // Listeners miss this change for good; EnableControls sends only DataSetChanged, where they must
  // read state and position again. The event above has run regardless.
  if (disabled_ > 0) return;
  Notify([this](DataSetListener& l) { l.StateChanged(*this); });
}

void DataSet::Scrolled() {
  if (events.afterScroll) events.afterScroll(*this);
  if (disabled_ > 0) return;
  Notify([this](DataSetListener& l) { l.Scrolled(*this); });
}

void DataSet::Changed() {
  // Unlike the other events here, onDataChange is held back too, and follows once from
  // EnableControls.
  if (disabled_ > 0) {
    changedWhileDisabled_ = true;
    return;
  }
  if (events.onDataChange) events.onDataChange(*this);
  Notify([this](DataSetListener& l) { l.DataSetChanged(*this); });
}

void DataSet::NotifyField(DataField& field) {
  if (events.onFieldChange) events.onFieldChange(*this, field);
  if (disabled_ > 0) return;
  Notify([this, &field](DataSetListener& l) { l.FieldChanged(*this, field); });
}

void DataSet::AddListener(DataSetListener* listener) {
  if (listener == nullptr || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
  // Both lists must agree: each destructor walks its own to unbind from the other side.
  listener->datasets_.push_back(this);
}

void DataSet::RemoveListener(DataSetListener* listener) {
  const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  listeners_.erase(it);
  std::erase(listener->datasets_, this);
}

void DataSet::EnableControls() {
  // Calls nest: after two disables the first enable only lowers the count. A surplus call is
  // ignored.
  if (disabled_ == 0) return;
  if (--disabled_ > 0) return;
  // One rebuild for everything that happened meanwhile (a move, too).
  changedWhileDisabled_ = false;
  Changed();
}

}  // namespace platform::dataset
