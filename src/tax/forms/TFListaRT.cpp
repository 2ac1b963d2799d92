/*
 * Turns the register list into a read-only one: the editing buttons are hidden, and the new
 * button, F2 and the Alterar handler all end in TConsultaRT::Alterar with the list's own dataset.
 */
#include "tax/forms/TFListaRT.h"

#include <QKeyEvent>
#include <QPushButton>

#include "app/forms/TModuloRegistro.h"
#include "tax/forms/TConsultaRT.h"
#include "ui_TFListaPadrao.h"

namespace tax::forms {

TFListaRT::TFListaRT(app::forms::TModuloRegistro& modulo, QWidget* parent)
    : TFListaRegistro(modulo, parent), modulo_(modulo) {
  for (QPushButton* b : {ui().BtnNovo, ui().BtnAlterar, ui().BtnApagar, ui().BtnHistorico}) b->setVisible(false);
  BtnVisualizar = new QPushButton("Visualizar", ui().PainelBotoes);
  BtnVisualizar->setObjectName("BtnVisualizar");
  BtnVisualizar->setToolTip("F2");
  BtnVisualizar->setAutoDefault(false);
  // Without focus of its own, a click leaves the keyboard focus where it was.
  BtnVisualizar->setFocusPolicy(Qt::NoFocus);
  // Inserting at the index of BtnPesquisa places the button just before it.
  ui().layoutBotoes->insertWidget(ui().layoutBotoes->indexOf(ui().BtnPesquisa), BtnVisualizar);
  connect(BtnVisualizar, &QPushButton::clicked, this, [this] { BtnVisualizarClick(); });
}

void TFListaRT::BtnAlterarClick() {
  TFListaPadrao::BtnAlterarClick();
  TConsultaRT::Alterar(modulo_, DSLista->DataSet());
}

void TFListaRT::BtnVisualizarClick() {
  TFListaPadrao::BtnAlterarClick();
  TConsultaRT::Alterar(modulo_, DSLista->DataSet());
}

// Only a plain F2 is taken here; F2 with Shift or Ctrl goes on to the base like other keys.
void TFListaRT::keyPressEvent(QKeyEvent* e) {
  // The base withdraws the key of a hidden button; F2 belongs to "Visualizar" here.
  if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
    BtnAlterarClick();
    return;
  }
  TFListaRegistro::keyPressEvent(e);
}

}  // namespace tax::forms
