#pragma once
// The table model of a dataset for the grids: rows in the dataset's client sort
// and filter order, columns from the grid's column collection, alternate rows
// shaded, title arrows and bold titles of the sorted column.
#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

#include "app/kit/TColunaGrid.h"
#include "app/kit/TDataSource.h"

namespace platform::dataset {
class DataSet;
}

namespace app::kit {

class TDataSource;

class TModeloDataSet : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TModeloDataSet(QObject* parent = nullptr);

  void SetDataSource(TDataSource* ds);
  [[nodiscard]] TDataSource* DataSource() const { return ds_; }
  [[nodiscard]] platform::dataset::DataSet* DataSet() const;

  [[nodiscard]] std::vector<TColunaGrid>& Colunas() { return colunas_; }
  void SetColunas(std::vector<TColunaGrid> colunas);
  // One column per visible field of the open dataset, titled by its label.
  void ColunasDosCampos();
  // Index of the dataset field shown in a column; -1 when it has none.
  [[nodiscard]] int IndiceCampo(int coluna) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void Reiniciar();

 private:
  QPointer<TDataSource> ds_;
  std::vector<TColunaGrid> colunas_;
  std::vector<int> indices_;  // field index per column
  void Indexar();
};

}  // namespace app::kit
