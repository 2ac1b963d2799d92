#pragma once
// The search of a reform table: "Alterar" is "Visualizar" and opens the row's
// view; there is no "Novo" (nor its key F1).
#include "app/forms/TFPesquisaRegistro.h"

namespace tax::forms {

class TFPesquisaRT : public app::forms::TFPesquisaRegistro {
  Q_OBJECT
 public:
  explicit TFPesquisaRT(app::forms::TModuloRegistro& modulo, QWidget* parent = nullptr);
  void BtnNovoClick() override;
  void BtnAlterarClick() override;

 protected:
  [[nodiscard]] app::forms::TModuloRegistro& Modulo() { return modulo_; }

 private:
  app::forms::TModuloRegistro& modulo_;
};

}  // namespace tax::forms
