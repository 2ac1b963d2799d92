/*
 * Holds one dataset pointer, listens to that dataset and passes its events on as signals. Controls
 * find their fields and ask for edit mode through it.
 */
#include "app/kit/TDataSource.h"

#include "platform/dataset/DataSet.h"

namespace app::kit {

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

// The listener's own destructor leaves the dataset, when it is still there.
TDataSource::~TDataSource() = default;

void TDataSource::DataSetDestroyed(platform::dataset::DataSet&) {
  // Cleared before the signal, so slots that call DataSet() already get null.
  dados_ = nullptr;
  emit dataSetDestruido();
}

void TDataSource::SetDataSet(platform::dataset::DataSet* dados) {
  if (dados == dados_) return;
  if (dados_ != nullptr) dados_->RemoveListener(this);
  dados_ = dados;
  if (dados_ != nullptr) dados_->AddListener(this);
  // The new dataset is in place before these signals, so slots read from it.
  emit dataSetTrocado();
  emit dadosAlterados();
  emit estadoAlterado();
}

platform::dataset::DataField* TDataSource::Campo(const QString& nome) const {
  if (dados_ == nullptr || !dados_->Active() || nome.isEmpty()) return nullptr;
  const int i = dados_->FindField(nome.toStdString());
  return i < 0 ? nullptr : &dados_->Fields(i);
}

bool TDataSource::Editar() {
  if (dados_ == nullptr || !dados_->Active()) return false;
  if (dados_->Editing()) return true;
  // An empty dataset has no row to edit, so the answer is false and Edit is not called.
  if (!AutoEdit || dados_->IsEmpty()) return false;
  dados_->Edit();
  return dados_->Editing();
}

void TDataSource::FieldChanged(platform::dataset::DataSet&, platform::dataset::DataField& campo) {
  emit campoAlterado(campo.index());
}

}  // namespace app::kit
