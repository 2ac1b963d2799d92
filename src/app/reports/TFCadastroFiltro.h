#pragma once
// One filter of a report: the field (the report's columns but Boolean and calculated
// ones), the operator offered for its type and a default value on the page of that
// type (digits for integers, digits and "," for floats, a date for dates).
#include "app/reports/PalavrasQt.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFCadastroFiltro;
}
namespace app::kit {
class TDataSource;
}

namespace app::reports {

class TDMRelatorio;

class TFCadastroFiltro : public QDialog {
  Q_OBJECT
 public:
  // codrelatoriofiltro 0: a new filter of the report.
  TFCadastroFiltro(TDMRelatorio& dm, int codrelatorio, int codrelatoriofiltro, QWidget* parent = nullptr);
  ~TFCadastroFiltro() override;
  [[nodiscard]] Ui::TFCadastroFiltro& ui() { return *ui_; }
  // The page, operators and cleared value for the chosen field's type.
  void MudarCampo();
  // Checks and writes the filter; true when saved (the dialog then closes).
  bool FiltroGravar();
  void FiltroCancelar();
  [[nodiscard]] std::string TipoEscolhido() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TDMRelatorio& dm_;
  int codrelatorio_;
  int codrelatoriofiltro_;
  kit::TDataSource* campos_;
  std::unique_ptr<Ui::TFCadastroFiltro> ui_;
};

}  // namespace app::reports
