/*
 * Fills the standard list form with the reports of one module and passes its buttons on to
 * TFuncoesRelatorio. The rows come from the data module's QListaRelatorio, not from a query of its
 * own, so the constructor has to set the module on it before IniciaLista. DGListaModulo is not the
 * grid shown here: it describes the module's own list and travels on to the designer and to
 * printing.
 */
#include "app/reports/TFListaRelatorio.h"

#include "app/reports/TDMRelatorio.h"
#include "app/reports/TFPesquisaRelatorio.h"
#include "app/reports/TFuncoesRelatorio.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TProjeto.h"
#include <QTimer>
#include "app/shell/TLogErro.h"
#include "ui_TFListaPadrao.h"

namespace app::reports {

TFListaRelatorio::TFListaRelatorio(TDMRelatorio& dm, std::string modulo, TGradeModulo grade, QWidget* parent)
    : TFListaPadrao(parent), ModuloRelatorio(std::move(modulo)), DGListaModulo(std::move(grade)), dm_(dm) {
  setWindowTitle("Lista Relatório");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Modulo = "Relatório";
  Parametros[0] = {"modulo", ModuloRelatorio};
  ui().BtnHistorico->setVisible(false);
  // The query belongs to the data module and outlives this window, so it can still be open with an
  // earlier module's rows; it is closed before the parameter changes.
  dm_.QListaRelatorio.Close();
  dm_.QListaRelatorio.Params().Set("modulo", platform::db::Value(ModuloRelatorio));
  DSLista->SetDataSet(&dm_.QListaRelatorio);
  ui().DGLista->SetColunas({{"codrelatorio", "Código", 60}, {"nomerelatorio", "Nome Relatório", 300},
                            {"orientacao", "Orientação", 150}});
  IniciaLista();
}

void TFListaRelatorio::BtnNovoClick() {
  TFListaPadrao::BtnNovoClick();
  TFuncoesRelatorio::RelatorioNovo(&dm_.QListaRelatorio, ModuloRelatorio, DGListaModulo);
}

void TFListaRelatorio::BtnAlterarClick() {
  TFListaPadrao::BtnAlterarClick();
  TFuncoesRelatorio::RelatorioAlterar(&dm_.QListaRelatorio, DGListaModulo);
}

void TFListaRelatorio::BtnPesquisaClick() {
  TFListaPadrao::BtnPesquisaClick();
  try {
    TFPesquisaRelatorio p(dm_, ModuloRelatorio, DGListaModulo, this);
    p.ListaChamada = &dm_.QListaRelatorio;
    // A zero timer fires only once exec runs its event loop, so the hook receives a window that is
    // already being shown. With p as context the call is dropped if p goes first.
    if (TFuncoesRelatorio::aoMostrarJanela) QTimer::singleShot(0, &p, [&p] { TFuncoesRelatorio::aoMostrarJanela(&p); });
    p.exec();
    // Only a positive codigo counts as a choice; otherwise the list stays where it was.
    if (p.codigo > 0) TFuncoesFormulario::PesquisaPadrao("codrelatorio", p.codigo, dm_.QListaRelatorio);
    TProjeto::LiberaMemoria();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatorio", "PesquisaRelatorio", e, true, false);
  }
}

void TFListaRelatorio::BtnApagarClick() {
  TFListaPadrao::BtnApagarClick();
  TFuncoesRelatorio::RelatorioExcluir(dm_, dm_.QListaRelatorio);
}

void TFListaRelatorio::BtnRelatorioClick() {
  try {
    auto& q = dm_.QListaRelatorio;
    // With a closed or empty list no field is read and the code is 0, which ImprimeRelatorio
    // answers with an alert instead of printing.
    const int cod = q.Active() && !q.IsEmpty() ? static_cast<int>(q.FieldByName("codrelatorio").AsInteger()) : 0;
    TFuncoesRelatorio::ImprimeRelatorio(cod, DGListaModulo);
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatorio", "ImprimeRelatorio", e, true, false);
  }
}

}  // namespace app::reports
