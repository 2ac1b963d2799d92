#pragma once
// The view of one row of a reform table: its controls only show, the four
// navigation buttons step through the list it was opened from, and Sair
// closes it. There is no Confirmar, Cancelar or Suporte: nothing is saved.
#include "app/forms/TFCadastroRegistro.h"

namespace tax::forms {

class TFCadastroRT : public app::forms::TFCadastroRegistro {
  Q_OBJECT
 public:
  explicit TFCadastroRT(app::forms::TModuloRegistro& modulo, QWidget* parent = nullptr);
  void FormShow() override;
  void DSTabelaStateChange() override;
};

}  // namespace tax::forms
