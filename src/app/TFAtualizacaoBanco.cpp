/*
 * Shows progress that the caller drives: Iniciar sets the range and returns the bar to zero, then
 * Atualizar moves it. The getters read the widgets themselves, so there is no second copy of the
 * state.
 */
#include "app/TFAtualizacaoBanco.h"

#include "ui_TFAtualizacaoBanco.h"

namespace app {

TFAtualizacaoBanco::TFAtualizacaoBanco(QWidget* parent) : QWidget(parent, Qt::Dialog), ui_(new Ui::TFAtualizacaoBanco) {
  ui_->setupUi(this);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
}

TFAtualizacaoBanco::~TFAtualizacaoBanco() = default;

void TFAtualizacaoBanco::Iniciar(int maximo, const QString& texto) {
  // With a maximum of 0, Qt shows a busy bar instead of progress.
  ui_->BarraProgresso->setRange(0, maximo);
  ui_->BarraProgresso->setValue(0);
  ui_->LabelStatus->setText(texto);
}

void TFAtualizacaoBanco::Atualizar(int posicao, const QString& texto) {
  ui_->BarraProgresso->setValue(posicao);
  ui_->LabelStatus->setText(texto);
}

QString TFAtualizacaoBanco::Titulo() const { return ui_->LabelTitulo->text(); }
QString TFAtualizacaoBanco::Texto() const { return ui_->LabelStatus->text(); }
int TFAtualizacaoBanco::Posicao() const { return ui_->BarraProgresso->value(); }
int TFAtualizacaoBanco::Maximo() const { return ui_->BarraProgresso->maximum(); }

}  // namespace app
