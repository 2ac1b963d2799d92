#pragma once
// A sort key of a report: a visible, non-Boolean, non-calculated column and its
// direction. A new key goes after the last one.
#include "app/reports/PalavrasQt.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFCadastroOrdenacaoRelatorio;
}
namespace app::kit {
class TDataSource;
}

namespace app::reports {

class TDMRelatorio;

class TFCadastroOrdenacaoRelatorio : public QDialog {
  Q_OBJECT
 public:
  TFCadastroOrdenacaoRelatorio(TDMRelatorio& dm, int codrelatorio, int codrelatorioordenacao, QWidget* parent = nullptr);
  ~TFCadastroOrdenacaoRelatorio() override;
  [[nodiscard]] Ui::TFCadastroOrdenacaoRelatorio& ui() { return *ui_; }
  bool OrdenacaoRelatorioGravar();
  void OrdenacaoRelatorioCancelar();

 private:
  TDMRelatorio& dm_;
  int codrelatorio_;
  int codrelatorioordenacao_;
  kit::TDataSource* lista_;
  std::unique_ptr<Ui::TFCadastroOrdenacaoRelatorio> ui_;
};

}  // namespace app::reports
