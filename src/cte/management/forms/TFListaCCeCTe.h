#pragma once
// The correction letters of one CT-e, by sequence number, and what may be
// done with each by its status: "Pendente" and "Erro" edit, send, view and
// delete; "Rejeitado" send again after a confirmation, view and delete;
// "Enviado" view and print only.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cte/management/core/TCteCCe.h"

namespace Ui {
class TFListaCCeCTe;
}

namespace cte::gestao::telas {

class TFListaCCeCTe : public QDialog {
  Q_OBJECT

 public:
  explicit TFListaCCeCTe(QWidget* parent = nullptr);
  ~TFListaCCeCTe() override;

  // Loads the CT-e's letters.
  void SetCte(int32_t CodCte);

 private:
  void Atualizar();
  // The selected letter, or nullptr.
  [[nodiscard]] const TCteCCe* Selecionada() const;
  // The selected letter as stored now, or nullptr (said why: nothing
  // selected, semSelecao; or deleted meanwhile).
  [[nodiscard]] std::unique_ptr<TCteCCe> Gravada(const char* semSelecao);
  // The letter screen; refreshes afterwards when it was shown.
  void AbrirCarta(int32_t codcte_cce);
  void btnNovoClick();
  void btnEditarClick();
  void btnEnviarClick();
  void btnVisualizarClick();
  void btnExcluirClick();
  void btnImprimirClick();

  std::unique_ptr<Ui::TFListaCCeCTe> ui_;
  int32_t FCodCte = 0;
  std::vector<TCteCCe> FLista;
};

}  // namespace cte::gestao::telas
