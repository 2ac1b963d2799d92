#pragma once
// The base of every register's main list: the grid of the register's rows with
// new, edit, delete, search, history, support and exit, record navigation and
// a status bar; it remembers the user's grid layout. A descendant (or the
// register module) gives the grid's data source and a caption and overrides
// the button handlers, calling the base first.
#include <QDialog>
#include <QList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/kit/TDataSource.h"

namespace Ui {
class TFListaPadrao;
}
class QLabel;
class QAction;

namespace app::forms {

// Up to 20 parameter name and value pairs for the list query (1-based in the
// forms' callers: Parametros[0] is pair 1).
using TParametros = std::array<std::pair<std::string, std::string>, 20>;

class TFListaPadrao : public QDialog {
  Q_OBJECT
 public:
  explicit TFListaPadrao(QWidget* parent = nullptr);
  ~TFListaPadrao() override;

  [[nodiscard]] Ui::TFListaPadrao& ui() { return *ui_; }
  // The status bar's four panels (1-based as the forms name them).
  [[nodiscard]] QLabel& Painel(int n);

  kit::TDataSource* DSLista;
  std::string Modulo;
  TParametros Parametros;
  int CodigoUltimaOrdenacao = 0;
  // The contact message behind "Contato"; the button shows only when it is set.
  static std::function<void()> ChamaSugestao;
  // Saved orderings plug in here when their module is in the program: once
  // when the form is built, and after every load of the list.
  static std::function<void(TFListaPadrao&)> AoCriarOrdenacao;
  static std::function<void(TFListaPadrao&)> AoCarregarOrdenacao;
  // Entries added to the grid's pop-up menu after "Coluna".
  QList<QAction*> AcoesExtras;

  virtual void FormShow();
  virtual void FormClose();
  virtual void IniciaLista();
  virtual void PreencheStatusBar();
  virtual void BtnNovoClick();
  virtual void BtnAlterarClick();
  virtual void BtnApagarClick();
  virtual void BtnPesquisaClick();
  virtual void BtnHistoricoClick();
  virtual void BtnSairClick();
  virtual void BtnSuporteClick();
  virtual void EditarLayoutdaGrida1Click();
  virtual void DGLista_04DepoisdeOrdenarLista();

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;

 private:
  std::unique_ptr<Ui::TFListaPadrao> ui_;
  std::array<QLabel*, 4> paineis_{};
};

}  // namespace app::forms
