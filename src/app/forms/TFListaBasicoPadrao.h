#pragma once
// The base of the child lists a parent record's edit form embeds in one of its
// panels: the child rows of one parent (the list query's parameter CampoPai
// takes CodigoPai) with new, edit and delete. It fills its parent widget and
// remembers the user's grid layout when it is closed.
#include <QWidget>
#include <string>

#include "app/kit/TDataSource.h"

class QPushButton;

namespace app::kit {
class TDBGridC;
}

namespace app::forms {

class TFListaBasicoPadrao : public QWidget {
  Q_OBJECT
 public:
  explicit TFListaBasicoPadrao(QWidget* parent = nullptr);

  kit::TDataSource* DSLista;
  kit::TDBGridC* DGLista;
  QWidget* PainelBotoes;
  QWidget* PainelLista;
  QPushButton *BtnNovo, *BtnAlterar, *BtnApagar;
  long long CodigoPai = 0;
  std::string CampoPai;
  kit::TDataSource* DSPai = nullptr;
  int CodigoUltimaOrdenacao = 0;

  virtual void FormShow();
  virtual void FormClose();
  virtual void IniciaLista();
  virtual void BtnNovoClick();
  virtual void BtnAlterarClick();
  virtual void BtnApagarClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace app::forms
