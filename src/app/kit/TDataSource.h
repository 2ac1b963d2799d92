#pragma once
// Links a dataset to the controls and grids of a form: relays the dataset's
// scroll, state and data events as Qt signals, and puts a browsing dataset into
// edit when the user starts typing in a bound control (AutoEdit).
#include <QObject>

#include "platform/dataset/DataSetListener.h"

namespace platform::dataset {
class DataSet;
class DataField;
}  // namespace platform::dataset

namespace app::kit {

class TDataSource : public QObject, public platform::dataset::DataSetListener {
  Q_OBJECT
 public:
  explicit TDataSource(QObject* parent = nullptr);
  ~TDataSource() override;

  void SetDataSet(platform::dataset::DataSet* dados);
  [[nodiscard]] platform::dataset::DataSet* DataSet() const { return dados_; }
  // The field of that name in an open dataset; nullptr otherwise.
  [[nodiscard]] platform::dataset::DataField* Campo(const QString& nome) const;

  bool AutoEdit = true;
  // Puts a browsing dataset into edit (AutoEdit); true when it is editing or inserting afterwards.
  bool Editar();

  void DataSetChanged(platform::dataset::DataSet&) override { emit dadosAlterados(); }
  void FieldChanged(platform::dataset::DataSet&, platform::dataset::DataField& campo) override;
  void Scrolled(platform::dataset::DataSet&) override { emit rolou(); }
  void StateChanged(platform::dataset::DataSet&) override { emit estadoAlterado(); }
  // The dataset went first (a window's member destroyed before its controls):
  // the controls now show nothing. Only dataSetDestruido is emitted, taken by
  // the kit's grid model and control links alone: the window that held the
  // dataset may itself be halfway destroyed, and its own handlers must not run.
  void DataSetDestroyed(platform::dataset::DataSet&) override;

 signals:
  void dadosAlterados();
  void campoAlterado(int indice);
  void rolou();
  void estadoAlterado();
  void dataSetTrocado();
  // The dataset was destroyed; DataSet() is null from now on.
  void dataSetDestruido();

 private:
  platform::dataset::DataSet* dados_ = nullptr;
};

}  // namespace app::kit
