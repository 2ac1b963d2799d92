#pragma once
// The base of the small dialogs that edit one child record of a parent record
// (the parent's key in CodigoPai, its column in CampoPai). The child's
// controls go on PainelSuperior bound to DSTabela; F9, F10 and F7 click
// Confirmar, Cancelar and Suporte. A descendant overrides the handlers and
// calls the base first.
#include <QDialog>
#include <memory>
#include <string>

#include "app/kit/TDataSource.h"

namespace Ui {
class TFCadastroBasicoPadrao;
}
namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TEnterTabC;
}

namespace app::forms {

class TFCadastroBasicoPadrao : public QDialog {
  Q_OBJECT
 public:
  explicit TFCadastroBasicoPadrao(QWidget* parent = nullptr);
  ~TFCadastroBasicoPadrao() override;

  // Puts the child's panel into PainelSuperior and binds its kit controls to DSTabela.
  void DefinirPainel(QWidget* painel);
  [[nodiscard]] Ui::TFCadastroBasicoPadrao& ui() { return *ui_; }

  kit::TDataSource* DSTabela;
  kit::TEnterTabC* EnterTabC1;
  long long CodigoPai = 0;
  std::string CampoPai;
  platform::dataset::DataSet* ListaChamada = nullptr;

  virtual void BtnConfirmarClick();
  virtual void BtnCancelarClick();
  virtual void BtnSuporteClick();
  virtual void FormShow();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  std::unique_ptr<Ui::TFCadastroBasicoPadrao> ui_;
};

}  // namespace app::forms
