#pragma once
// One correction letter of an authorised CT-e: up to 20 corrections, saved as
// pending ("Salvar") or saved and sent ("Transmitir"). A CT-e that is not
// found, not authorised or already at 20 letters is refused before the
// screen is shown.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cte/management/core/TCteCCeCorrecao.h"

namespace Ui {
class TFCadastroCCeCTe;
}

namespace cte::gestao {
class TCTE;
}

namespace cte::gestao::telas {

class TFCadastroCCeCTe : public QDialog {
  Q_OBJECT

 public:
  explicit TFCadastroCCeCTe(QWidget* parent = nullptr);
  ~TFCadastroCCeCTe() override;

  // CodCteCCe 0 for a new letter. False (and the reason shown) when the
  // screen must not be shown.
  [[nodiscard]] bool SetCte(int32_t CodCte, int32_t CodCteCCe);
  [[nodiscard]] int32_t CodCteCCe() const { return FCodCteCCe; }

 private:
  void PreencherLista();
  [[nodiscard]] int LinhaSelecionada() const;
  // The correction editor on the CT-e; true on OK.
  [[nodiscard]] bool EditarCorrecao(TCteCCeCorrecao& correcao, bool inicial);
  void btnAdicionarClick();
  void btnEditarClick();
  void btnRemoverClick();
  // Stores the letter; false (said why) when nothing was stored.
  [[nodiscard]] bool GravarRascunho(const char* rotina);
  void btnSalvarClick();
  void btnSalvarEnviarClick();

  std::unique_ptr<Ui::TFCadastroCCeCTe> ui_;
  int32_t FCodCte = 0;
  int32_t FCodCteCCe = 0;
  std::string FModelo = "57";
  int32_t FNumeroCte = 0;
  std::string FChaveAcesso;
  int32_t FProximoNSeq = 0;
  std::unique_ptr<TCTE> FCteAtual;
  std::vector<TCteCCeCorrecao> FCorrecoes;
};

}  // namespace cte::gestao::telas
