#pragma once
// The program's application object: an exception that leaves an event handler
// is written to the error log and shown here, so none ever crosses the Qt event
// loop. It speaks Portuguese from the start: Qt's own pt_BR texts (file
// dialogs, standard buttons, the print preview) are loaded before any window.
// Every window it shows fits the screen (TAjusteTela); the wheel changes only
// the focused control (TRodaSoComFoco), Tab leaves multi-line texts
// (TTabEntreCampos), Enter clicks a focused button (TEnterNoBotao) and
// Shift+F10 opens the focused control's menu (TMenuPorTeclado); whatever has
// the focus is outlined (TEstiloFoco).
#include <QApplication>
#include <exception>

namespace app::kit {

class TAplicacao : public QApplication {
  Q_OBJECT
 public:
  TAplicacao(int& argc, char** argv);
  bool notify(QObject* alvo, QEvent* evento) override;
  // Puts the C library's number conversions back to "C" (LC_NUMERIC only), which
  // the QApplication constructor set from the session; the constructor calls it.
  static void NumerosSemLocalidade();
  // What notify does with an exception (tests call it directly).
  static void TratarExcecao(const char* mensagem);
  // An exception's own words to the log; shown as the clerk should read it
  // (a database failure in Portuguese, TErroBanco).
  static void TratarExcecao(const std::exception& erro);
  // Installs Qt's pt_BR translations from the system's translations folder
  // (Debian's qt6-translations-l10n); false when they are not installed, and
  // Qt's dialogs then stay in English.
  static bool CarregarTraducoes(QCoreApplication& aplicacao);
};

}  // namespace app::kit
