/*
 * Ties the edit window to a TModuloRegistro, which does the actual confirming and cancelling. The
 * handlers run the base step first, so that typed text has left its control before the module
 * looks at the data. Navigation passes through SalvarAntesDeNavegar and moves only if that returns
 * true. The module is held by reference and must outlive the form.
 */
#include "app/forms/TFCadastroRegistro.h"

#include "app/forms/TModuloRegistro.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/IControleDados.h"
#include "platform/dataset/DataSet.h"

namespace app::forms {

TFCadastroRegistro::TFCadastroRegistro(TModuloRegistro& modulo, QWidget* parent)
    : TFCadastroPadrao(parent), modulo_(modulo) {}

void TFCadastroRegistro::BtnConfirmarClick() {
  TFCadastroPadrao::BtnConfirmarClick();
  (void)modulo_.ConfirmarCadastro(*this, true);
}

void TFCadastroRegistro::BtnCancelarClick() {
  TFCadastroPadrao::BtnCancelarClick();
  modulo_.CancelarCadastro(*this);
}

void TFCadastroRegistro::FormShow() {
  TFCadastroPadrao::FormShow();
  HabilitaBotoesNavegacao(modulo_.Definicao().navegacao);
  // The optional hook runs after the base and the navigation setting, so it can override what they
  // set.
  if (modulo_.Definicao().aoMostrarCadastro) modulo_.Definicao().aoMostrarCadastro(*this);
}

bool TFCadastroRegistro::CampoInicial(QWidget& campo) {
  // The register's key is drawn when the row is made: the clerk starts on what he types.
  auto* controle = dynamic_cast<kit::IControleDados*>(&campo);
  // A widget that is not a data control is accepted as the starting field; only the control bound
  // to campoChave is refused.
  return controle == nullptr || controle->CampoNome().toStdString() != modulo_.Definicao().campoChave;
}

bool TFCadastroRegistro::SalvarAntesDeNavegar() {
  TVerificaFormulario::SairDoControle(*this);
  auto* d = DSTabela->DataSet();
  // Editing is read after the control was left, so a change made by that step is counted. With
  // nothing pending the move goes ahead without a save.
  if (d == nullptr || !d->Editing()) return true;
  return modulo_.ConfirmarCadastro(*this, false);
}

void TFCadastroRegistro::BtnPrimeiroClick() {
  if (SalvarAntesDeNavegar()) TFCadastroPadrao::BtnPrimeiroClick();
}
void TFCadastroRegistro::BtnAnteriorClick() {
  if (SalvarAntesDeNavegar()) TFCadastroPadrao::BtnAnteriorClick();
}
void TFCadastroRegistro::BtnProximoClick() {
  if (SalvarAntesDeNavegar()) TFCadastroPadrao::BtnProximoClick();
}
void TFCadastroRegistro::BtnUltimoClick() {
  if (SalvarAntesDeNavegar()) TFCadastroPadrao::BtnUltimoClick();
}

}  // namespace app::forms
