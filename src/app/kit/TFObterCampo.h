#pragma once
// Asks the user for one value: a text, a number, a whole number or a password,
// with a maximum length (keys past it are refused) and a minimum length (checked
// on confirming).
#include <QDialog>
#include <memory>
#include <string>
#include <string_view>

namespace Ui {
class TFObterCampo;
}

namespace app::kit {

enum class TCOperacaoCampo { tcString = 0, tcDouble = 1, tcInteger = 2, tcSenha = 3 };

class TFObterCampo : public QDialog {
  Q_OBJECT
 public:
  TFObterCampo(std::string_view titulo, std::string_view rotulo, std::string_view valor, int maximo, int minimo,
               TCOperacaoCampo tipo, QWidget* parent = nullptr);
  ~TFObterCampo() override;

  // True and the trimmed text on Confirmar; false and "" otherwise.
  static bool ObterCampo(std::string_view titulo, std::string_view rotulo, std::string& valor, int maximo, int minimo,
                         TCOperacaoCampo tipo);

  [[nodiscard]] Ui::TFObterCampo& ui() { return *ui_; }
  void done(int r) override;

 protected:
  bool eventFilter(QObject* alvo, QEvent* e) override;

 private:
  std::unique_ptr<Ui::TFObterCampo> ui_;
  TCOperacaoCampo operacao_;
  int maximo_, minimo_;
};

}  // namespace app::kit
