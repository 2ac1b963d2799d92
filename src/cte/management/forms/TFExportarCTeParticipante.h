#pragma once
// "Exportar CT-e por Participante": the participant, an optional emission
// period and whether cancellation events go along; Confirmar checks them,
// finds the participant's transmitted CT-e, asks for the target folder and runs
// the export (TExportacaoCTeParticipante) with the form disabled, then shows
// its summary. F9 confirms, F10 closes.
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/types/TDateTime.h"

namespace Ui {
class TFExportarCTeParticipante;
}
namespace app::kit {
class TDBLookupComboBoxC;
class TDBDateEditC;
}  // namespace app::kit

namespace cte::gestao {
class TExportacaoCTeParticipante;
}

namespace cte::gestao::telas {

class TFExportarCTeParticipante : public QDialog {
  Q_OBJECT
 public:
  explicit TFExportarCTeParticipante(QWidget* parent = nullptr);
  ~TFExportarCTeParticipante() override;

  // The data folder's subfolder where the folder dialog starts.
  static constexpr const char* kPastaExportacao = "Exportacao";

  // Creates the form, shows it modally and frees it.
  static void Executar();

  // The participant register's list and search on the combo, given by the
  // program's composition (without them the combo stays empty and the search
  // button does nothing).
  static std::function<void(app::kit::TDBLookupComboBoxC&)> ListaParticipante;
  static std::function<long long(app::kit::TDBLookupComboBoxC&)> PesquisaParticipante;

  [[nodiscard]] Ui::TFExportarCTeParticipante& ui() { return *ui_; }
  // The export run by Confirmar; its query is QCTesParticipante.
  [[nodiscard]] TExportacaoCTeParticipante& Exportacao() { return *exportacao_; }

  void FormShow();
  void btnPesquisaParticipanteClick();
  void BtnConfirmarClick();
  void BtnCancelarClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  [[nodiscard]] int32_t CodigoParticipante() const;
  [[nodiscard]] static bool DataVazia(const app::kit::TDBDateEditC& data);
  [[nodiscard]] static std::optional<vx::TDate> Data(const app::kit::TDBDateEditC& data);
  [[nodiscard]] bool SemPeriodo() const;
  [[nodiscard]] bool ValidarCampos();
  // The folder dialog, started in the data folder's kPastaExportacao; "" when
  // the user cancels.
  [[nodiscard]] std::string EscolherPasta();

  std::unique_ptr<Ui::TFExportarCTeParticipante> ui_;
  std::unique_ptr<TExportacaoCTeParticipante> exportacao_;
  bool mostrado_ = false;
};

}  // namespace cte::gestao::telas
