#pragma once
// What a view (grid, edit box, status line) bound to a dataset is told. Views
// subscribe with DataSet::AddListener; while the dataset's controls are
// disabled (DisableControls) nothing reaches them, and EnableControls ends the
// pause with one DataSetChanged so the view rebuilds once.
namespace platform::dataset {

class DataSet;
class DataField;

class DataSetListener {
 public:
  virtual ~DataSetListener() = default;
  // Rows, order or filter changed (open, close, refresh, sort, filter, insert, delete, post).
  virtual void DataSetChanged(DataSet&) {}
  // A field of the current row changed (field is that field).
  virtual void FieldChanged(DataSet&, DataField&) {}
  // The cursor moved to another row.
  virtual void Scrolled(DataSet&) {}
  // Browse, edit or insert began.
  virtual void StateChanged(DataSet&) {}
};

}  // namespace platform::dataset
