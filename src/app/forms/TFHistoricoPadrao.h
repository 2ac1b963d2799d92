#pragma once
// The audit browser of a register: the historicoregistro entries of one module,
// by default those of the record selected in the list, made by the logged-in
// user during the current month. Seeing every user's entries takes an
// administrator's authorisation. The period covers whole days.
#include <QDialog>
#include <memory>
#include <string>

#include "app/kit/TDataSource.h"

namespace Ui {
class TFHistoricoPadrao;
}

namespace app::forms {

class TFHistoricoPadrao : public QDialog {
  Q_OBJECT
 public:
  explicit TFHistoricoPadrao(QWidget* parent = nullptr);
  ~TFHistoricoPadrao() override;

  [[nodiscard]] Ui::TFHistoricoPadrao& ui() { return *ui_; }

  kit::TDataSource* dsHistoricoRegistro;
  std::string modulo;
  long long CodigoSelecionado = 0;

  virtual void FormShow();
  virtual void FiltrarHistoricoRegistro();
  // "Todos" for the user asks for the authorisation; refused, back to "Logado".
  virtual void rgUsuarioClick();
  virtual void rgFiltroRegistroClick();
  virtual void VisualizaHistorico();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::unique_ptr<Ui::TFHistoricoPadrao> ui_;
};

}  // namespace app::forms
