/*
 * Searches the reports of one module on a dataset made for this window and owned by it, apart from
 * the query behind the report list. The constructor binds that dataset and the columns before
 * IniciaLista; the buttons then hand the dataset, or the current report's code, to
 * TFuncoesRelatorio.
 */
#include "app/reports/TFPesquisaRelatorio.h"

#include "app/kit/TDBGridC.h"
#include "app/reports/TDMRelatorio.h"
#include "app/reports/TFuncoesRelatorio.h"
#include "app/shell/TLogErro.h"
#include "ui_TFPesquisaPadrao.h"

namespace app::reports {

// Members initialise in the order the header declares them: ModuloRelatorio before the search that
// uses it, and pesquisa_ before the reference bound to it. Reordering the declarations would break
// this.
TFPesquisaRelatorio::TFPesquisaRelatorio(TDMRelatorio& dm, std::string modulo, TGradeModulo grade, QWidget* parent)
    : TFPesquisaPadrao(parent),
      ModuloRelatorio(std::move(modulo)),
      DGListaModulo(std::move(grade)),
      pesquisa_(dm.NovaPesquisaRelatorio(ModuloRelatorio)),
      QPesquisaRelatorio(*pesquisa_) {
  setWindowTitle("Pesquisa Relatório");
  Modulo = "Relatório";
  CampoCodigo = "codrelatorio";
  Parametros[0] = {"modulo", ModuloRelatorio};
  DSPesquisa->SetDataSet(&QPesquisaRelatorio);
  ui().DGLista->SetColunas({{"codrelatorio", "Código", 60}, {"nomerelatorio", "Nome Relatório", 300},
                            {"orientacao", "Orientação", 150}});
  // "Imprimir" prints the chosen report here, not the grid.
  ui().BtnImprimir->disconnect();
  ui().BtnImprimir->setVisible(true);
  // Must come after the disconnect, which drops every receiver of the button's signals and would
  // drop this one too.
  connect(ui().BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
  IniciaLista();
}

// DSPesquisa belongs to the base form and outlives pesquisa_, so it is detached before the dataset
// is destroyed.
TFPesquisaRelatorio::~TFPesquisaRelatorio() { DSPesquisa->SetDataSet(nullptr); }

void TFPesquisaRelatorio::BtnNovoClick() {
  TFPesquisaPadrao::BtnNovoClick();
  TFuncoesRelatorio::RelatorioNovo(&QPesquisaRelatorio, ModuloRelatorio, DGListaModulo);
  // RelatorioNovo returns only after the designer has closed, so the reload can show a report
  // confirmed there.
  QPesquisaRelatorio.Refresh();
}

void TFPesquisaRelatorio::BtnAlterarClick() {
  TFPesquisaPadrao::BtnAlterarClick();
  TFuncoesRelatorio::RelatorioAlterar(&QPesquisaRelatorio, DGListaModulo);
}

void TFPesquisaRelatorio::BtnImprimirClick() {
  try {
    auto& q = QPesquisaRelatorio;
    const int cod = q.Active() && !q.IsEmpty() ? static_cast<int>(q.FieldByName("codrelatorio").AsInteger()) : 0;
    TFuncoesRelatorio::ImprimeRelatorio(cod, DGListaModulo);
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatorio", "ImprimeRelatorio", e, true, false);
  }
}

}  // namespace app::reports
