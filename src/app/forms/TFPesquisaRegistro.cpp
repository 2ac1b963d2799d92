/*
 * Sends new and edit from the search window to the register module, which gets the search's own
 * data set after the base handler has run.
 */
#include "app/forms/TFPesquisaRegistro.h"

#include "app/forms/TModuloRegistro.h"

namespace app::forms {

TFPesquisaRegistro::TFPesquisaRegistro(TModuloRegistro& modulo, QWidget* parent)
    : TFPesquisaPadrao(parent), modulo_(modulo) {}

void TFPesquisaRegistro::BtnNovoClick() {
  TFPesquisaPadrao::BtnNovoClick();
  modulo_.Novo(DSPesquisa->DataSet());
}

void TFPesquisaRegistro::BtnAlterarClick() {
  TFPesquisaPadrao::BtnAlterarClick();
  modulo_.Alterar(DSPesquisa->DataSet());
}

}  // namespace app::forms
