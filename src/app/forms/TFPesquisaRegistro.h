#pragma once
// A register's search form: "Novo" and "Alterar" open the module's edit form
// over the search rows.
#include "app/forms/TFPesquisaPadrao.h"

namespace app::forms {

class TModuloRegistro;

class TFPesquisaRegistro : public TFPesquisaPadrao {
  Q_OBJECT
 public:
  TFPesquisaRegistro(TModuloRegistro& modulo, QWidget* parent = nullptr);
  void BtnNovoClick() override;
  void BtnAlterarClick() override;

 private:
  TModuloRegistro& modulo_;
};

}  // namespace app::forms
