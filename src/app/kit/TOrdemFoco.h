#pragma once
// The Tab order of a window as its screen reads: a row of tab titles comes
// right before its pages' fields, and the window's row of buttons below (or
// beside) the fields comes after the last of them. Designer forms list their
// fields in order, but a tab bar made by its tab widget and a panel put into a
// base window's frame land elsewhere in the chain: a clerk who clicked a tab
// title then pressed Tab reached Confirmar and Cancelar before the page. A
// tab title takes the focus when clicked, so Tab goes on into its page.
// Installed on the application, it arranges every dialog as it is shown; the
// order among the fields themselves is the form's own, a radio group's
// buttons taking the group's place in it.
#include <QObject>

class QWidget;

namespace app::kit {

class TOrdemFoco : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Both rules on `janela` (done again on every show: a page or a list built
  // since is placed too).
  static void Arrumar(QWidget& janela);
  // A box of radio buttons that is a stop of its own (a data-aware radio
  // group, placed by the form's Tab order though its buttons come later)
  // hands its place to its buttons.
  static void GruposNoLugar(QWidget& janela);
  static void AbasAntesDasPaginas(QWidget& janela);
  static void BotoesDepoisDosCampos(QWidget& janela);

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
};

}  // namespace app::kit
