#pragma once
// The program's application object: an exception that leaves an event handler
// is written to the error log and shown here, so none ever crosses the Qt event
// loop.
#include <QApplication>

namespace app::kit {

class TAplicacao : public QApplication {
  Q_OBJECT
 public:
  TAplicacao(int& argc, char** argv);
  bool notify(QObject* alvo, QEvent* evento) override;
  // What notify does with an exception (tests call it directly).
  static void TratarExcecao(const char* mensagem);
};

}  // namespace app::kit
