#pragma once
// One filter of a report: the field (the report's columns but Boolean and calculated
// ones), the operator offered for its type and a default value on the page of that
// type (digits for integers, digits and "," for floats, a date for dates).
#include "app/reports/PalavrasQt.h"

#include "app/forms/TFCadastroBasicoPadrao.h"
#include <memory>

namespace Ui {
class PainelCadastroFiltro;
}
namespace app::kit {
class TDataSource;
}

namespace app::reports {

class TDMRelatorio;

class TFCadastroFiltro : public forms::TFCadastroBasicoPadrao {
  Q_OBJECT
 public:
  // codrelatoriofiltro 0: a new filter of the report.
  TFCadastroFiltro(TDMRelatorio& dm, int codrelatorio, int codrelatoriofiltro, QWidget* parent = nullptr);
  ~TFCadastroFiltro() override;
  [[nodiscard]] Ui::PainelCadastroFiltro& painel() { return *painel_; }
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;
  // The page, operators and cleared value for the chosen field's type.
  void MudarCampo();
  // Checks and writes the filter; true when saved (the dialog then closes).
  bool FiltroGravar();
  void FiltroCancelar();
  [[nodiscard]] std::string TipoEscolhido() const;

 private:
  TDMRelatorio& dm_;
  int codrelatorio_;
  int codrelatoriofiltro_;
  kit::TDataSource* campos_;
  std::unique_ptr<Ui::PainelCadastroFiltro> painel_;
};

}  // namespace app::reports
