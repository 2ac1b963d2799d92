#pragma once
// The field a window opens on: the first control of its focus chain that takes
// typed input (an edit, a combo, a date, a multi-line text, a check box or a
// radio button) and is shown, enabled and reachable with Tab. Buttons, grids
// and tab bars are passed over, so that what a clerk types lands in a field and
// Enter never confirms an empty form.
#include <functional>

class QWidget;

namespace app::kit {

class TPrimeiroCampo {
 public:
  // A field the window's own rule passes over (a register's drawn key).
  using Pular = std::function<bool(QWidget& campo)>;
  // nullptr when the window has no such field.
  [[nodiscard]] static QWidget* Encontrar(QWidget& janela, const Pular& pular = {});
  // Gives it the focus (the window's focus widget while the window is not yet
  // active); false when there is none.
  static bool Focar(QWidget& janela, const Pular& pular = {});
};

}  // namespace app::kit
