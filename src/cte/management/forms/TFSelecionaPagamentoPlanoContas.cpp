/*
 * Asks which account plan and payment form a payment goes to, and leaves the answer in public
 * fields that the caller reads once the dialog has closed. The lists are filled on show, Confirmar
 * or Cancelar sets cancelado, and done() then ends the dialog.
 */
#include "cte/management/forms/TFSelecionaPagamentoPlanoContas.h"

#include "app/kit/TEnterTabC.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "ui_TFSelecionaPagamentoPlanoContas.h"

namespace cte::gestao::telas {

TFSelecionaPagamentoPlanoContas::TFSelecionaPagamentoPlanoContas(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFSelecionaPagamentoPlanoContas>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  new app::kit::TEnterTabC(this);
  connect(ui_->btnConfirmar, &QPushButton::clicked, this, &TFSelecionaPagamentoPlanoContas::Confirmar);
  connect(ui_->btnCancelar, &QPushButton::clicked, this, &TFSelecionaPagamentoPlanoContas::Cancelar);
}

TFSelecionaPagamentoPlanoContas::~TFSelecionaPagamentoPlanoContas() = default;

// Filled at show time and before the base handler, so the lists come from the data as it stands
// when the dialog opens.
void TFSelecionaPagamentoPlanoContas::showEvent(QShowEvent* e) {
  TFuncoesFinanceiroCTE::PreencherLista(*ui_->cbPlanoContas, TFuncoesFinanceiroCTE::PlanosConta());
  TFuncoesFinanceiroCTE::PreencherLista(*ui_->cbFormaPagamento, TFuncoesFinanceiroCTE::FormasPagamento());
  QDialog::showEvent(e);
}

void TFSelecionaPagamentoPlanoContas::Confirmar() {
  // With nothing selected currentData() is an invalid QVariant and toInt() gives 0, which the test
  // below refuses.
  const int32_t plano = ui_->cbPlanoContas->currentData().toInt();
  const int32_t forma = ui_->cbFormaPagamento->currentData().toInt();
  if (plano <= 0 || forma <= 0) {
    TFuncoesFinanceiroCTE::Mensagem("Preencha todos os campos!");
    return;
  }
  tipoPagante = ui_->rbDestinatario->isChecked() ? "Destinatário" : "Remetente";
  codplanoconta = plano;
  codformapagamento = forma;
  cancelado = false;
  done(QDialog::Accepted);
}

void TFSelecionaPagamentoPlanoContas::Cancelar() {
  TFuncoesFinanceiroCTE::Mensagem("Operação Cancelada!");
  cancelado = true;
  // done() is called directly because reject() is overridden to do nothing and would leave the
  // dialog open.
  done(QDialog::Rejected);
}

}  // namespace cte::gestao::telas
