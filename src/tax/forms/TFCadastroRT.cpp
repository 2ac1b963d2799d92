#include "tax/forms/TFCadastroRT.h"

#include "ui_TFCadastroPadrao.h"

namespace tax::forms {

TFCadastroRT::TFCadastroRT(app::forms::TModuloRegistro& modulo, QWidget* parent) : TFCadastroRegistro(modulo, parent) {
  // Typing never puts the row into edit.
  DSTabela->AutoEdit = false;
}

void TFCadastroRT::FormShow() {
  TFCadastroRegistro::FormShow();
  HabilitaBotoesNavegacao(true);
}

void TFCadastroRT::DSTabelaStateChange() {
  TFCadastroRegistro::DSTabelaStateChange();
  // The base shows Cancelar and Sair by the row's state; a view only leaves.
  ui().BtnConfirmar->setVisible(false);
  ui().BtnCancelar->setVisible(false);
  ui().BtnSuporte->setVisible(false);
  ui().BtnSair->setVisible(true);
}

}  // namespace tax::forms
