#pragma once
// The base of every register's edit window: the register's controls go on
// PainelSuperior (a .ui of the register's own), bound to DSTabela; Confirmar,
// Cancelar / Sair follow the edit dataset's state, and the four navigation
// buttons step through the list the form was opened from (ListaChamada),
// reloading the edit query from its current row. A descendant overrides the
// handlers and calls the base first.
#include <QDialog>
#include <memory>

#include "app/kit/TDataSource.h"

namespace Ui {
class TFCadastroPadrao;
}
namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TEnterTabC;
}

namespace app::forms {

class TFCadastroPadrao : public QDialog {
  Q_OBJECT
 public:
  explicit TFCadastroPadrao(QWidget* parent = nullptr);
  ~TFCadastroPadrao() override;

  // Puts the register's panel into PainelSuperior (the form owns it).
  void DefinirPainel(QWidget* painel);
  // Binds every kit control of the form to DSTabela.
  void LigarControles();
  [[nodiscard]] Ui::TFCadastroPadrao& ui() { return *ui_; }

  kit::TDataSource* DSTabela;
  kit::TEnterTabC* EnterTabC1;
  platform::dataset::DataSet* ListaChamada = nullptr;

  virtual void BtnConfirmarClick();
  virtual void BtnCancelarClick();
  virtual void BtnSairClick();
  virtual void BtnSuporteClick();
  virtual void BtnPrimeiroClick();
  virtual void BtnAnteriorClick();
  virtual void BtnProximoClick();
  virtual void BtnUltimoClick();
  virtual void DSTabelaStateChange();
  virtual void FormShow();

  void HabilitaBotoesNavegacao(bool mostrar);
  // Whether the window opens on this field; a register passes over its key,
  // which is drawn, never typed.
  [[nodiscard]] virtual bool CampoInicial(QWidget& campo);
  void NavegacaoPrimeiro();
  void NavegacaoAnterior();
  void NavegacaoProximo();
  void NavegacaoUltimo();
  void NavegacaoHabilitar();
  void NavegacaoDesabilitar();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Navegar(void (platform::dataset::DataSet::*mover)(), const char* rotina);
  std::unique_ptr<Ui::TFCadastroPadrao> ui_;
};

}  // namespace app::forms
