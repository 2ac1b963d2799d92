#pragma once
// A calculated column: its heading and formula, with the report's visible integer and
// float columns offered for insertion as "caption". A new one goes after the last
// column, 65 wide, unticked.
#include "app/reports/PalavrasQt.h"

#include "app/forms/TFCadastroBasicoPadrao.h"
#include <memory>

namespace Ui {
class PainelCadastroCampoCalculado;
}
namespace app::kit {
class TDataSource;
}

namespace app::reports {

class TDMRelatorio;

class TFCadastroCampoCalculado : public forms::TFCadastroBasicoPadrao {
  Q_OBJECT
 public:
  // codrelatoriocampo 0: a new calculated column.
  TFCadastroCampoCalculado(TDMRelatorio& dm, int codrelatorio, int codrelatoriocampo, QWidget* parent = nullptr);
  ~TFCadastroCampoCalculado() override;
  [[nodiscard]] Ui::PainelCadastroCampoCalculado& painel() { return *painel_; }
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;
  // Inserts the chosen column's caption in quotes at the formula's cursor.
  void AdicionarCampo();
  bool CampoCalculadoGravar();
  void CampoCalculadoCancelar();

 private:
  TDMRelatorio& dm_;
  int codrelatorio_;
  int codrelatoriocampo_;
  kit::TDataSource* lista_;
  std::unique_ptr<Ui::PainelCadastroCampoCalculado> painel_;
};

}  // namespace app::reports
