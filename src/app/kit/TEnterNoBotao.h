#pragma once
// Enter on a focused button clicks that button, in every window: a dialog
// of Qt's presses its default button instead when the focused one is not an
// "auto default" (the correction letters' "Novo" closed the window as if
// "Fechar" were pressed), and a tool button takes no Enter at all. The default
// button is pressed only when the focus is on no other button. Check boxes and
// radio buttons are left to the space bar: Enter never changes a choice.
// Installed on the application; a window's own Enter (TEnterTabC) comes first.
#include <QObject>

namespace app::kit {

class TEnterNoBotao : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
};

}  // namespace app::kit
