#pragma once
// Makes Enter move the focus to the next field of its form (an event filter
// on the form's widgets). Enter passes over push buttons, "..." buttons and tab
// titles (a window may make one button a stop of Enter, ParadaDeEnter: the
// button that computes what the fields above it ask); a field on a later tab
// page is reached by showing that page (the CT-e form is filled tab after
// tab). Enter on a focused push button or tool button clicks it when
// AllowDefault is on; check boxes and radio buttons are changed with the space
// bar, never by Enter. A form whose window declares a default button
// (the login's Confirmar) presses it with Enter in its last field; no other
// button becomes a default (a dialog would make the first it finds one). Text
// of several lines keeps its Enter for new lines. Enter and Tab pass over
// read-only fields (TSomenteLeitura) unless the window has nothing else.
#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace app::kit {

class TEnterTabC : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool EnterAsTab READ EnterAsTab WRITE SetEnterAsTab)
  Q_PROPERTY(bool AllowDefault MEMBER AllowDefault)
 public:
  // The owner must be a window (a form); anything else throws std::invalid_argument.
  // Enter moves on from the start (SetEnterAsTab(false) turns it off).
  explicit TEnterTabC(QWidget* formulario);
  ~TEnterTabC() override;

  [[nodiscard]] bool EnterAsTab() const { return ativo_; }
  void SetEnterAsTab(bool on);
  bool AllowDefault = true;
  // Enter from the field before `botao` goes to it (and Enter there clicks it)
  // instead of passing over it.
  static void ParadaDeEnter(QAbstractButton& botao);

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  void SemBotaoPadraoImplicito() const;
  [[nodiscard]] QPushButton* BotaoPadrao() const;
  // Tab or Shift+Tab whose next stop is a read-only field: the focus goes to
  // the first stop after it that is not; false leaves the key to Qt.
  bool PassarSomenteLeitura(QObject* alvo, const QKeyEvent& tecla) const;

  QWidget* formulario_;
  bool ativo_ = false;
};

}  // namespace app::kit
