#pragma once
// The base of the settings windows: a page control over the settings' tabs
// (a descendant's own .ui fills it) and Confirmar, Cancelar, Sair, Suporte
// below, on F9, F10, F8 and F7. The base handlers only move the focus off the
// controls, so that a text being typed reaches its field; a descendant
// overrides them, calls the base first and then saves, drops or closes.
#include <QDialog>
#include <memory>

class QTabWidget;

namespace Ui {
class TFConfiguracaoPadrao;
}
namespace app::kit {
class TEnterTabC;
}

namespace app::forms {

class TFConfiguracaoPadrao : public QDialog {
  Q_OBJECT
 public:
  explicit TFConfiguracaoPadrao(QWidget* parent = nullptr);
  ~TFConfiguracaoPadrao() override;

  [[nodiscard]] Ui::TFConfiguracaoPadrao& ui() { return *ui_; }
  [[nodiscard]] QTabWidget& PageControl1();

  kit::TEnterTabC* EnterTabC1;

  virtual void BtnConfirmarClick();
  virtual void BtnCancelarClick();
  virtual void BtnSairClick();
  virtual void BtnSuporteClick();
  virtual void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::unique_ptr<Ui::TFConfiguracaoPadrao> ui_;
};

}  // namespace app::forms
