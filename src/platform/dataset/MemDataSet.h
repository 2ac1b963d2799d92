#pragma once
// A dataset of rows built in code (the company list, lists computed by a
// service): columns declared with AddColumn, rows given with AddRow before or
// after Open. Edits and deletes stay in memory; Refresh keeps the rows as they
// stand; Close and Open start again from the rows given with AddRow.
#include <string>
#include <vector>

#include "platform/dataset/DataSet.h"

namespace platform::dataset {

class MemDataSet : public DataSet {
 public:
  MemDataSet();
  // size: declared character size of a text column (0 = unbounded).
  void AddColumn(std::string name, db::FieldType type, int size = 0);
  // Adds a row (missing values are null). On an open dataset it shows at once.
  void AddRow(std::vector<db::Value> values);
  // Drops every row (open or not).
  void ClearRows();

 protected:
  void Load(std::vector<Column>& columns, std::vector<std::vector<db::Value>>& rows) override;

 private:
  std::vector<Column> declared_;
  std::vector<std::vector<db::Value>> rows_;    // the rows Open starts with
  std::vector<std::vector<db::Value>> reload_;  // the rows the next Refresh shows
  bool useReload_ = false;
};

}  // namespace platform::dataset
