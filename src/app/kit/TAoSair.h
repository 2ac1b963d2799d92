#pragma once
// Runs a routine when a control loses the focus (its "OnExit") or gains it
// ("OnEnter"), after the control's own handling; owned by the control.
//   app::kit::TAoSair::Instalar(*combo, [] { ... });
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>
#include <utility>

namespace app::kit {

class TAoSair : public QObject {
 public:
  static void Instalar(QWidget& controle, std::function<void()> rotina, QEvent::Type quando = QEvent::FocusOut) {
    controle.installEventFilter(new TAoSair(controle, std::move(rotina), quando));
  }

  bool eventFilter(QObject* alvo, QEvent* e) override {
    if (alvo == parent() && e->type() == quando_) {
      // The control handles the event first (a data-aware one writes its field).
      static_cast<QWidget*>(alvo)->event(e);
      rotina_();
      return true;
    }
    return false;
  }

 private:
  TAoSair(QWidget& controle, std::function<void()> rotina, QEvent::Type quando)
      : QObject(&controle), rotina_(std::move(rotina)), quando_(quando) {}
  std::function<void()> rotina_;
  QEvent::Type quando_;
};

}  // namespace app::kit
