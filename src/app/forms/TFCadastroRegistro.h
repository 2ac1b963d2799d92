#pragma once
// A register's edit form: confirm runs the checks and the save, cancel the
// module's cancel, navigation saves a pending change before moving.
#include "app/forms/TFCadastroPadrao.h"

namespace app::forms {

class TModuloRegistro;

class TFCadastroRegistro : public TFCadastroPadrao {
  Q_OBJECT
 public:
  TFCadastroRegistro(TModuloRegistro& modulo, QWidget* parent = nullptr);
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;
  void BtnPrimeiroClick() override;
  void BtnAnteriorClick() override;
  void BtnProximoClick() override;
  void BtnUltimoClick() override;
  void FormShow() override;
  [[nodiscard]] bool CampoInicial(QWidget& campo) override;

 private:
  // Saves a pending change without closing; false when a check stopped it.
  bool SalvarAntesDeNavegar();
  TModuloRegistro& modulo_;
};

}  // namespace app::forms
