#pragma once
// The result of the checks before a transmission: the errors that will make the
// authority refuse the CT-e and the warnings to review, with a header that says
// which of the three states it is. "Transmitir" closes with OK (with errors,
// only after the user confirms); "Corrigir" closes with Cancel.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TFValidacaoCTe;
}

namespace cte::gestao {

class TFValidacaoCTe : public QDialog {
  Q_OBJECT

 public:
  explicit TFValidacaoCTe(QWidget* parent = nullptr);
  ~TFValidacaoCTe() override;

  // Fills the lists and the header before the dialog is shown.
  void CarregarResultado(const std::vector<std::string>& Erros, const std::vector<std::string>& Avisos);

 private:
  void AtualizarCabecalho();
  void btnTransmitirClick();
  void btnCancelarClick();

  std::unique_ptr<Ui::TFValidacaoCTe> ui_;
};

}  // namespace cte::gestao
