#pragma once
// The user reports' routines behind the buttons: the report list of a module, new,
// edit and delete of a report, the designer, printing a report (filter prompt, then
// preview) and the quick list of a search form. Register() makes the base list form's
// "Relatório" and the search form's "Imprimir" call them.
#include "app/reports/PalavrasQt.h"

#include <memory>
#include <string>

#include "app/reports/TGradeModulo.h"
#include "platform/report/TRelatorio.h"

namespace platform::dataset {
class DataSet;
class Query;
}  // namespace platform::dataset
namespace app::forms {
class TFPesquisaPadrao;
}

namespace app::reports {

class TDMRelatorio;

class TFuncoesRelatorio {
 public:
  static void Registrar();
  static void ChamaListaRelatorio(const std::string& modulo, const TGradeModulo& grade);
  // Appends the report row (key from its sequence) for the module and writes the grid's
  // columns under its key; the designer then shows it. Returns the key.
  static int PreparaNovo(TDMRelatorio& dm, const std::string& modulo, const TGradeModulo& grade);
  // Opens the report for editing; false (with the maker's alert) for a report supplied
  // by the system's maker, or when the list is empty.
  [[nodiscard]] static bool PreparaAlterar(TDMRelatorio& dm, const platform::dataset::DataSet& lista);
  static void RelatorioNovo(platform::dataset::DataSet* lista, const std::string& modulo, const TGradeModulo& grade);
  static void RelatorioAlterar(platform::dataset::DataSet* lista, const TGradeModulo& grade);
  // Deletes the current report of the list with its rows and audit entry, in one
  // transaction; a maker's report is refused.
  static void RelatorioExcluir(platform::dataset::Query& lista);
  static void RelatorioExcluir(TDMRelatorio& dm, platform::dataset::Query& lista);
  // Filter prompt, rows, layout and preview of a report.
  static void ImprimeRelatorio(int codrelatorio, const TGradeModulo& grade);
  // The quick list of a search form's grid (after the orientation chooser).
  static void ImprimeLista(forms::TFPesquisaPadrao& pesquisa);
  // Preview of laid-out pages with "Salvar PDF"; a test may hook in before it blocks.
  static void Visualizar(platform::report::TRelatorio& relatorio);
  static inline std::function<void(QWidget*)> aoMostrarJanela;

 private:
  static void ChamaCadastroRelatorio(TDMRelatorio& dm, platform::dataset::DataSet* lista, const TGradeModulo& grade);
};

}  // namespace app::reports
