#pragma once
// Asks for the chart-of-accounts entry, the payment form and the payer of a
// paid CT-e's cash-book entry. It ends only through Confirmar (both lists
// chosen) or Cancelar: no close box, and Esc does nothing.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

namespace Ui {
class TFSelecionaPagamentoPlanoContas;
}

namespace cte::gestao::telas {

class TFSelecionaPagamentoPlanoContas : public QDialog {
  Q_OBJECT
 public:
  explicit TFSelecionaPagamentoPlanoContas(QWidget* parent = nullptr);
  ~TFSelecionaPagamentoPlanoContas() override;

  [[nodiscard]] Ui::TFSelecionaPagamentoPlanoContas& ui() { return *ui_; }

  // What Confirmar recorded; cancelado until then.
  int32_t codplanoconta = 0;
  int32_t codformapagamento = 0;
  std::string tipoPagante;  // "Remetente" or "Destinatário"
  bool cancelado = true;

  void reject() override {}

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Confirmar();
  void Cancelar();
  std::unique_ptr<Ui::TFSelecionaPagamentoPlanoContas> ui_;
};

}  // namespace cte::gestao::telas
