/*
 * Serves rows held in memory through the dataset's usual load path. Two sets are kept: the rows
 * every opening starts from, and a one-time set that AddRow and ClearRows prepare on an open
 * dataset just before calling Refresh. Load picks between these and the current, edited rows.
 */
#include "platform/dataset/MemDataSet.h"

#include "platform/dataset/DataSetError.h"

namespace platform::dataset {
namespace {

// Type OIDs the field class names are chosen by (text columns with a size are varchar).
unsigned OidOf(db::FieldType type, int size) {
  switch (type) {
    case db::FieldType::Boolean: return 16;
    case db::FieldType::Bytes: return 17;
    case db::FieldType::SmallInt: return 21;
    case db::FieldType::Integer: return 23;
    case db::FieldType::LargeInt: return 20;
    case db::FieldType::Float: return 701;
    case db::FieldType::Numeric: return 1700;
    case db::FieldType::String: return size > 0 ? 1043 : 25;
    case db::FieldType::Date: return 1082;
    case db::FieldType::Time: return 1083;
    case db::FieldType::DateTime: return 1114;
    case db::FieldType::Unknown: return 0;
  }
  return 0;
}

}  // namespace

MemDataSet::MemDataSet() { SetSourceDescription("rows built in memory"); }

void MemDataSet::AddColumn(std::string name, db::FieldType type, int size) {
  if (Active()) throw DataSetError("columns are declared before the dataset opens");
  declared_.push_back({std::move(name), type, OidOf(type, size), size});
}

void MemDataSet::AddRow(std::vector<db::Value> values) {
  // Also cuts values beyond the declared columns.
  values.resize(declared_.size());
  rows_.push_back(values);
  if (!Active()) return;
  if (UpdatesPending()) throw DataSetError("rows are added with no edit pending");
  // Starts from the current rows, so earlier edits survive the addition.
  reload_ = RowValues();
  reload_.push_back(std::move(values));
  useReload_ = true;
  Refresh();
}

void MemDataSet::ClearRows() {
  rows_.clear();
  if (!Active()) return;
  CancelUpdates();
  reload_.clear();
  // The flag is needed because an empty set is a valid one: without it Load would bring the
  // current rows back.
  useReload_ = true;
  Refresh();
}

void MemDataSet::Load(std::vector<Column>& columns, std::vector<std::vector<db::Value>>& rows) {
  columns = declared_;
  if (useReload_) {
    rows = std::move(reload_);
    reload_.clear();
    // Used once; the next refresh goes back to the current rows.
    useReload_ = false;
  } else if (Active()) {
    rows = RowValues();  // a refresh keeps the rows as edited
  } else {
    rows = rows_;
  }
}

}  // namespace platform::dataset
