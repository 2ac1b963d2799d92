#include "tax/forms/TFPesquisaRT.h"

#include "tax/forms/TConsultaRT.h"
#include "ui_TFPesquisaPadrao.h"

namespace tax::forms {

TFPesquisaRT::TFPesquisaRT(app::forms::TModuloRegistro& modulo, QWidget* parent)
    : TFPesquisaRegistro(modulo, parent), modulo_(modulo) {
  ui().BtnAlterar->setText("Visualizar");
  ui().BtnNovo->setVisible(false);
}

// The base reaches "Novo" by F1 even when the button is hidden: a reform table gets no new rows.
void TFPesquisaRT::BtnNovoClick() { TFPesquisaPadrao::BtnNovoClick(); }

void TFPesquisaRT::BtnAlterarClick() {
  TFPesquisaPadrao::BtnAlterarClick();
  TConsultaRT::Alterar(modulo_, DSPesquisa->DataSet());
}

}  // namespace tax::forms
