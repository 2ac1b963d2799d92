#pragma once
// "Selecionar Banco": the bank, the payer among the CT-e's parties (the
// CT-e's taker proposed) and the emission and due dates of a new boleto.
// "Cancelar" closes it rejected and the generation is abandoned; "Gravar"
// needs a bank (kBancoNaoEscolhido, or kSemBancoCadastrado when there is none
// to choose: the dialog stays), both dates ("Informe Uma data Válida!"), the
// due date not before the emission date (TBoletoCTe::kVencimentoAntesDaEmissao).
#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

#include "cte/management/boleto/TBoletoCTe.h"

namespace Ui {
class TFSelecionarBancoBoleto;
}

namespace cte::gestao::telas {

class TFSelecionarBancoBoleto : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kBancoNaoEscolhido = "Banco: escolha o banco do boleto.";
  static constexpr const char* kSemBancoCadastrado =
      "Banco: nenhum banco cadastrado (ou todos bloqueados). Cadastre o banco antes de gerar o boleto.";
  // clienteProposto: the client shown first (the first of the list when it is
  // not among them).
  TFSelecionarBancoBoleto(const std::vector<TItemBoletoCTe>& bancos, const std::vector<TItemBoletoCTe>& clientes,
                          int32_t clienteProposto, std::optional<vx::TDate> emissao,
                          std::optional<vx::TDate> vencimento, QWidget* parent = nullptr);
  ~TFSelecionarBancoBoleto() override;

  [[nodiscard]] int32_t CodBanco() const;
  [[nodiscard]] int32_t CodParticipante() const;
  [[nodiscard]] std::optional<vx::TDate> Emissao() const;
  [[nodiscard]] std::optional<vx::TDate> Vencimento() const;

  // "dd/mm/yyyy" of a date; the date of such a text, nothing for an empty or
  // impossible one.
  [[nodiscard]] static QString TextoData(std::optional<vx::TDate> d);
  [[nodiscard]] static std::optional<vx::TDate> LerData(const QString& texto);

 private:
  void Gravar();
  std::unique_ptr<Ui::TFSelecionarBancoBoleto> ui_;
};

}  // namespace cte::gestao::telas
