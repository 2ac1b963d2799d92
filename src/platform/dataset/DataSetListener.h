#pragma once
// What a view (grid, edit box, status line) bound to a dataset is told. Views
// subscribe with DataSet::AddListener; while the dataset's controls are
// disabled (DisableControls) nothing reaches them, and EnableControls ends the
// pause with one DataSetChanged so the view rebuilds once.
//
// Neither side may outlive the other unnoticed: a dataset that goes tells its
// listeners (DataSetDestroyed) and forgets them, and a listener that goes
// leaves every dataset it listens to. Either may therefore be destroyed first.
#include <vector>

namespace platform::dataset {

class DataSet;
class DataField;

class DataSetListener {
 public:
  DataSetListener() = default;
  // A copy listens to nothing: subscriptions belong to the object that made them.
  DataSetListener(const DataSetListener&) {}
  DataSetListener& operator=(const DataSetListener&) { return *this; }
  virtual ~DataSetListener();

  // Rows, order or filter changed (open, close, refresh, sort, filter, insert, delete, post).
  virtual void DataSetChanged(DataSet&) {}
  // A field of the current row changed (field is that field).
  virtual void FieldChanged(DataSet&, DataField&) {}
  // The cursor moved to another row.
  virtual void Scrolled(DataSet&) {}
  // Browse, edit or insert began.
  virtual void StateChanged(DataSet&) {}
  // The dataset is being destroyed and has already forgotten this listener:
  // drop every pointer to it. Only its address may be compared here (what
  // derived from DataSet is gone already).
  virtual void DataSetDestroyed(DataSet&) {}

 private:
  friend class DataSet;
  std::vector<DataSet*> datasets_;  // those this listener is subscribed to
};

}  // namespace platform::dataset
