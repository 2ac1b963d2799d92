#pragma once
// Makes Enter move the focus like Tab on its form (an event filter on the
// form's widgets). Enter on a focused button clicks it when AllowDefault is on.
// A form with a default button (the login's Confirmar) gives Enter to that
// button first, wherever the focus is, as a dialog's default button always
// took the key before the form saw it. Text of several lines keeps its Enter
// for new lines.
#include <QObject>

class QWidget;

namespace app::kit {

class TEnterTabC : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool EnterAsTab READ EnterAsTab WRITE SetEnterAsTab)
  Q_PROPERTY(bool AllowDefault MEMBER AllowDefault)
 public:
  // The owner must be a window (a form); anything else throws std::invalid_argument.
  explicit TEnterTabC(QWidget* formulario);
  ~TEnterTabC() override;

  [[nodiscard]] bool EnterAsTab() const { return ativo_; }
  void SetEnterAsTab(bool on);
  bool AllowDefault = true;

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  QWidget* formulario_;
  bool ativo_ = false;
};

}  // namespace app::kit
