#pragma once
// Shift+F10 opens the pop-up menu of the focused control, as the Menu key
// does and as desktops do: a list's grid shows its menu ("Coluna", and the
// CT-e list's status, boleto and substitution entries) at its current row.
// Installed on the application, so every grid and field has it.
#include <QObject>

namespace app::kit {

class TMenuPorTeclado : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
};

}  // namespace app::kit
