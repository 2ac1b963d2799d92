#pragma once
// The list of a reform table: the register list without Novo, Alterar,
// Excluir and Histórico, with "Visualizar" (F2), which opens the row's view;
// a double click on the grid opens it as well.
#include "app/forms/TFListaRegistro.h"

class QPushButton;

namespace tax::forms {

class TFListaRT : public app::forms::TFListaRegistro {
  Q_OBJECT
 public:
  explicit TFListaRT(app::forms::TModuloRegistro& modulo, QWidget* parent = nullptr);

  QPushButton* BtnVisualizar;
  // The hidden "Alterar" (F2, double click) opens the view too.
  void BtnAlterarClick() override;
  virtual void BtnVisualizarClick();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  app::forms::TModuloRegistro& modulo_;
};

}  // namespace tax::forms
