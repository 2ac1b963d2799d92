#pragma once
// Splits a CT-e still to be paid into receivable instalments of its
// recipient: "Gerar" below writes a generation (replacing the one this dialog
// wrote before) and shows it; "Gerar" at the top keeps it and closes;
// "Cancelar" removes it and closes. No close box, and Esc does nothing, so
// the dialog never ends with its instalments in doubt.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/types/TDateTime.h"

namespace Ui {
class TFGeraParcelasContasReceber;
}

namespace cte::gestao::telas {

class TFGeraParcelasContasReceber : public QDialog {
  Q_OBJECT
 public:
  explicit TFGeraParcelasContasReceber(QWidget* parent = nullptr);
  ~TFGeraParcelasContasReceber() override;

  [[nodiscard]] Ui::TFGeraParcelasContasReceber& ui() { return *ui_; }

  // Inputs, set before showing: the recipient's participant key, the CT-e's
  // emission date, its number as text, the CT-e key, and the value.
  int32_t codcliente = 0;
  vx::TDate dataemissao;
  std::string documento;
  int32_t codfrete = 0;
  void DefinirValor(double valor);

  // True after closing when the instalments written were kept.
  bool gerado = false;
  // The generation this dialog wrote last (0: none).
  [[nodiscard]] int32_t Geracao() const { return geracao_; }

  void reject() override {}

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Gerar();
  void Confirmar();
  void Cancelar();
  void MostrarParcelas();
  std::unique_ptr<Ui::TFGeraParcelasContasReceber> ui_;
  int32_t geracao_ = 0;
};

}  // namespace cte::gestao::telas
