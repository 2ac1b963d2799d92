/*
 * Connects the list's buttons to the register module: each handler runs the base step first, then
 * hands the list's current data set to the matching module routine.
 */
#include "app/forms/TFListaRegistro.h"

#include "app/forms/TModuloRegistro.h"

namespace app::forms {

// The module is held by reference and must outlive this window.
TFListaRegistro::TFListaRegistro(TModuloRegistro& modulo, QWidget* parent) : TFListaPadrao(parent), modulo_(modulo) {}

void TFListaRegistro::BtnNovoClick() {
  TFListaPadrao::BtnNovoClick();
  modulo_.Novo(DSLista->DataSet());
}
void TFListaRegistro::BtnAlterarClick() {
  TFListaPadrao::BtnAlterarClick();
  modulo_.Alterar(DSLista->DataSet());
}
void TFListaRegistro::BtnApagarClick() {
  TFListaPadrao::BtnApagarClick();
  modulo_.Excluir(DSLista->DataSet());
}
void TFListaRegistro::BtnPesquisaClick() {
  TFListaPadrao::BtnPesquisaClick();
  (void)modulo_.Pesquisa(DSLista->DataSet());
}
void TFListaRegistro::BtnHistoricoClick() {
  TFListaPadrao::BtnHistoricoClick();
  modulo_.ChamaHistorico(DSLista->DataSet());
}

}  // namespace app::forms
