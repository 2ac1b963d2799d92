#pragma once
// One correction of a correction letter: the field picked from the model's
// catalogue (only the groups that apply to the CT-e), the new value of at most
// 500 characters and, for a field of a repeated group, the item number.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "cte/management/core/CatalogoCCe.h"

namespace Ui {
class TFEditarCorrecaoCCe;
}

namespace cte::gestao {
class TCTE;
}

namespace cte::gestao::telas {

class TFEditarCorrecaoCCe : public QDialog {
  Q_OBJECT

 public:
  explicit TFEditarCorrecaoCCe(QWidget* parent = nullptr);
  ~TFEditarCorrecaoCCe() override;

  // The catalogue of the model, every entry offered.
  void SetModelo(const std::string& Modelo);
  // Keeps only the entries whose group applies to the CT-e's parties (all
  // with no CT-e) and marks the address entries of the party that is the taker.
  void SetCteContexto(const TCTE* Cte);
  void SetValoresIniciais(const std::string& Grupo, const std::string& Campo, const std::string& Valor, int NroItem);

  [[nodiscard]] const std::string& GrupoAlterado() const { return FGrupoAlterado; }
  [[nodiscard]] const std::string& CampoAlterado() const { return FCampoAlterado; }
  [[nodiscard]] const std::string& ValorAlterado() const { return FValorAlterado; }
  [[nodiscard]] int NroItemAlterado() const { return FNroItemAlterado; }

 private:
  void PreencherCampos();
  void SelecaoMudou();
  void AtualizarContador();
  void btnConfirmarClick();
  [[nodiscard]] const TCampoCorrigivelCCe* Selecionado() const;

  std::unique_ptr<Ui::TFEditarCorrecaoCCe> ui_;
  std::string FModelo = "57";
  std::vector<TCampoCorrigivelCCe> FCampos;
  std::string FGrupoAlterado, FCampoAlterado, FValorAlterado;
  int FNroItemAlterado = 0;
};

}  // namespace cte::gestao::telas
