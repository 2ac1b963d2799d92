#pragma once
// Runs a routine when a control loses the focus (its "OnExit") or gains it
// ("OnEnter"), after the control's own handling; owned by the control.
//   app::kit::TAoSair::Instalar(*combo, [] { ... });
#include <QCoreApplication>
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
    if (dentro_ || alvo != parent() || e->type() != quando_) return false;
    // The control handles the event first (a data-aware one writes its field).
    dentro_ = true;
    QCoreApplication::sendEvent(alvo, e);
    dentro_ = false;
    rotina_();
    return true;
  }

 private:
  TAoSair(QWidget& controle, std::function<void()> rotina, QEvent::Type quando)
      : QObject(&controle), rotina_(std::move(rotina)), quando_(quando) {}
  std::function<void()> rotina_;
  QEvent::Type quando_;
  bool dentro_ = false;
};

}  // namespace app::kit
