#pragma once
// A sort key of a report: a visible, non-Boolean, non-calculated column and its
// direction. A new key goes after the last one.
#include "app/reports/PalavrasQt.h"

#include "app/forms/TFCadastroBasicoPadrao.h"
#include <memory>

namespace Ui {
class PainelCadastroOrdenacaoRelatorio;
}
namespace app::kit {
class TDataSource;
}

namespace app::reports {

class TDMRelatorio;

class TFCadastroOrdenacaoRelatorio : public forms::TFCadastroBasicoPadrao {
  Q_OBJECT
 public:
  TFCadastroOrdenacaoRelatorio(TDMRelatorio& dm, int codrelatorio, int codrelatorioordenacao, QWidget* parent = nullptr);
  ~TFCadastroOrdenacaoRelatorio() override;
  [[nodiscard]] Ui::PainelCadastroOrdenacaoRelatorio& painel() { return *painel_; }
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;
  bool OrdenacaoRelatorioGravar();
  void OrdenacaoRelatorioCancelar();

 private:
  TDMRelatorio& dm_;
  int codrelatorio_;
  int codrelatorioordenacao_;
  kit::TDataSource* lista_;
  std::unique_ptr<Ui::PainelCadastroOrdenacaoRelatorio> painel_;
};

}  // namespace app::reports
