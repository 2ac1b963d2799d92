#include "app/kit/GravacaoCampo.h"

#include <exception>

#include "app/kit/IControleDados.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TLimiteTexto.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"

namespace app::kit {

bool GravacaoCampo::Texto(IControleDados& controle, const QString& texto) {
  TDataSource* ds = controle.DataSource();
  platform::dataset::DataField* campo = controle.Campo();
  if (ds == nullptr || campo == nullptr) return true;
  const std::string t = texto.toStdString();
  if (t == campo->AsString()) return true;
  if (const int limite = controle.LimiteCaracteres(); limite > 0 && TLimiteTexto::Caracteres(texto) > limite) {
    (void)TShell::Alerta().Alerta(TLimiteTexto::Mensagem(controle.Rotulo(), limite).toStdString(), TTipoAlerta::TAPressioneESC);
    return false;
  }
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
