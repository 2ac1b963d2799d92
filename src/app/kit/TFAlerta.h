#pragma once
// The program's alert dialog: a borderless box centred on the screen, sized to
// its message (at least 406 x 136), with two buttons by kind or only the line
// asking for Esc. Esc answers false; Ctrl+C copies the message; Alt+F4 is
// ignored; a click on the text closes only the Esc kind.
#include <QDialog>
#include <memory>
#include <string_view>

#include "app/shell/IAlerta.h"

namespace Ui {
class TFAlerta;
}

namespace app::kit {

class TFAlerta : public QDialog {
  Q_OBJECT
 public:
  TFAlerta(std::string_view mensagem, TTipoAlerta tipo, std::string_view confirmar, std::string_view cancelar,
           QWidget* parent = nullptr);
  ~TFAlerta() override;

  // Shows it modally; true only for the confirming button.
  static bool Alerta(std::string_view mensagem, TTipoAlerta tipo, std::string_view confirmar = {},
                     std::string_view cancelar = {});

  bool Resposta = false;
  TTipoAlerta TipoAlerta;
  [[nodiscard]] Ui::TFAlerta& ui() { return *ui_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* alvo, QEvent* e) override;

 private:
  std::unique_ptr<Ui::TFAlerta> ui_;
  bool fechando_ = false;
};

}  // namespace app::kit
