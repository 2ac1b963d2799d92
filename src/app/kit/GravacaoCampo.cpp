#include "app/kit/GravacaoCampo.h"

#include <exception>

#include "app/kit/TDataSource.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace app::kit {

bool GravacaoCampo::Texto(TDataSource* ds, platform::dataset::DataField* campo, const QString& texto) {
  if (ds == nullptr || campo == nullptr) return true;
  const std::string t = texto.toStdString();
  if (t == campo->AsString()) return true;
  try {
    if (!ds->Editar()) return true;
    campo->SetText(t);
    return true;
  } catch (const std::exception& e) {
    TShell::Alerta().Alerta(e.what(), TTipoAlerta::TAPressioneESC);
    return false;
  }
}

}  // namespace app::kit
