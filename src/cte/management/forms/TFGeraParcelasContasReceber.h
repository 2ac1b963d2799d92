#pragma once
// Splits a CT-e still to be paid into receivable instalments of its
// recipient: "Gerar" below computes them and shows them (pressed again, it
// computes them anew); "Gerar" at the top (named "Gerar (gravar as
// parcelas)" for screen readers and in its hint) writes them, with the
// removal of the entries they replace, in one transaction, and closes;
// "Cancelar" closes having written nothing. What was already received is said
// above the grid. By keyboard: Enter from field to field reaches "Gerar",
// Enter there computes and moves to the upper "Gerar", whose Enter writes;
// Tab leaves the grid. No close box, and Esc does nothing; a station that
// stops while the dialog is open leaves the CT-e's entries as they were.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cte/management/core/TParcelasCTe.h"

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
  // The indicator whose entries the instalments replace (TGeracaoParcelas::substituir).
  std::string substituir;
  // The CT-e as the clerk is asked about it (TGeracaoParcelas::lido): what
  // was received is said above the grid, and the new instalments follow it.
  std::optional<TDinheiroCTe> lido;
  void DefinirValor(double valor);

  // True after closing when the instalments were written.
  bool gerado = false;

  void reject() override {}

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Gerar();
  void Confirmar();
  void Cancelar();
  void MostrarParcelas();
  std::unique_ptr<Ui::TFGeraParcelasContasReceber> ui_;
  // What the lower "Gerar" computed, written by the upper one.
  std::optional<TGeracaoParcelas> geracao_;
  std::vector<TParcelaReceber> previstas_;
};

}  // namespace cte::gestao::telas
