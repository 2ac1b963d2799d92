#pragma once
// The report designer: the report's name, font size, orientation and zebra, and the
// tabs of its columns, filters and sort keys. The report row is held until Confirmar;
// column changes are written as they are made (a new report's columns go again when
// it is cancelled).
#include "app/reports/PalavrasQt.h"

#include <memory>

#include "app/forms/TFCadastroPadrao.h"
#include "app/reports/TGradeModulo.h"
#include "platform/dataset/DataSet.h"

namespace Ui {
class PainelCadastroRelatorio;
}

namespace app::reports {

class TDMRelatorio;

class TFCadastroRelatorio : public forms::TFCadastroPadrao {
  Q_OBJECT
 public:
  TFCadastroRelatorio(TDMRelatorio& dm, TGradeModulo grade, QWidget* parent = nullptr);
  ~TFCadastroRelatorio() override;
  [[nodiscard]] Ui::PainelCadastroRelatorio& painel() { return *painel_; }

  kit::TDataSource* DSTabCampo;
  kit::TDataSource* DSListaFiltro;
  kit::TDataSource* DSListaOrdenacao;
  TGradeModulo DGListaModulo;

  void FormShow() override;
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;
  // "Totalizar" and " Formatação " follow the current column's type.
  void AplicarRegraTotalizar();
  void RestaurarCampos();
  // The column, filter and sort-key dialogs (new and edit).
  void CampoCalculadoNovo();
  void CampoCalculadoAlterar();
  void FiltroNovo();
  void FiltroAlterar();
  void OrdenacaoRelatorioNovo();
  void OrdenacaoRelatorioAlterar();

 private:
  void LerColuna();
  void GravarColuna();
  void ExcluirLinha(platform::dataset::DataSet& lista, const char* tabela, const char* chave);
  [[nodiscard]] int Codigo() const;
  TDMRelatorio& dm_;
  std::unique_ptr<Ui::PainelCadastroRelatorio> painel_;
  bool lendo_ = false;
};

}  // namespace app::reports
