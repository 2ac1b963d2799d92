#pragma once
// Search among the reports of one module; "Imprimir" prints the chosen report instead
// of the quick list, Novo and Alterar open the designer.
#include "app/reports/PalavrasQt.h"

#include <memory>

#include "app/forms/TFPesquisaPadrao.h"
#include "app/reports/TGradeModulo.h"

namespace platform::dataset {
class DataSet;
}

namespace app::reports {

class TDMRelatorio;

class TFPesquisaRelatorio : public forms::TFPesquisaPadrao {
  Q_OBJECT
 public:
  TFPesquisaRelatorio(TDMRelatorio& dm, std::string modulo, TGradeModulo grade, QWidget* parent = nullptr);
  ~TFPesquisaRelatorio() override;
  std::string ModuloRelatorio;
  TGradeModulo DGListaModulo;

 private:
  // The data module's search, made for this window.
  std::unique_ptr<platform::dataset::DataSet> pesquisa_;

 public:
  platform::dataset::DataSet& QPesquisaRelatorio;
  void BtnNovoClick() override;
  void BtnAlterarClick() override;
  void BtnImprimirClick();
};

}  // namespace app::reports
