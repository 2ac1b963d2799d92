#pragma once
// A register's main list: its buttons run the module's routines on the list.
#include "app/forms/TFListaPadrao.h"

namespace app::forms {

class TModuloRegistro;

class TFListaRegistro : public TFListaPadrao {
  Q_OBJECT
 public:
  TFListaRegistro(TModuloRegistro& modulo, QWidget* parent = nullptr);
  void BtnNovoClick() override;
  void BtnAlterarClick() override;
  void BtnApagarClick() override;
  void BtnPesquisaClick() override;
  void BtnHistoricoClick() override;

 private:
  TModuloRegistro& modulo_;
};

}  // namespace app::forms
