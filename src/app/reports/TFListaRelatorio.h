#pragma once
// The reports of one module: new, edit, delete, and "Relatório", which prints the
// selected report.
#include "app/reports/PalavrasQt.h"

#include "app/forms/TFListaPadrao.h"
#include "app/reports/TGradeModulo.h"

namespace app::reports {

class TDMRelatorio;

class TFListaRelatorio : public forms::TFListaPadrao {
  Q_OBJECT
 public:
  TFListaRelatorio(TDMRelatorio& dm, std::string modulo, TGradeModulo grade, QWidget* parent = nullptr);
  std::string ModuloRelatorio;
  TGradeModulo DGListaModulo;
  void BtnNovoClick() override;
  void BtnAlterarClick() override;
  void BtnApagarClick() override;
  void BtnPesquisaClick() override;
  // Prints the current report.
  void BtnRelatorioClick();

 private:
  TDMRelatorio& dm_;
};

}  // namespace app::reports
