#pragma once
// "Fale Conosco": a suggestion or complaint to the maker's support, sent as
// one plain-text mail through the contact settings. Every opening starts
// with empty fields.
#include <QDialog>
#include <memory>
#include <string>

namespace Ui {
class TFSugestao;
}

namespace app {

class TFSugestao : public QDialog {
  Q_OBJECT
 public:
  explicit TFSugestao(QWidget* parent = nullptr);
  ~TFSugestao() override;

  // Shows a new contact form modally and frees it.
  static void ChamaSugestao();

  [[nodiscard]] Ui::TFSugestao& ui() { return *ui_; }
  virtual void FormShow();
  virtual void BitBtn1Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // The point-of-sale version of the company database (dadospaf).
  static std::string VersaoPdv();
  std::unique_ptr<Ui::TFSugestao> ui_;
};

}  // namespace app
