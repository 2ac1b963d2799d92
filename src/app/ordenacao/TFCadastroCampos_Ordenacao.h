#pragma once
// "Campos Ordenação": one column of a saved ordering, chosen among the visible
// columns of the grid being ordered, ascending or descending.
#include "app/forms/TFCadastroBasicoPadrao.h"
#include <memory>

#include "platform/dataset/MemDataSet.h"

namespace Ui {
class PainelCampos_Ordenacao;
}
namespace platform::dataset {
class Query;
}
namespace app::kit {
class TDBGridC;
}

namespace app {

class TFCadastroCampos_Ordenacao : public forms::TFCadastroBasicoPadrao {
  Q_OBJECT
 public:
  TFCadastroCampos_Ordenacao(platform::dataset::Query& tab, platform::dataset::DataSet* lista, kit::TDBGridC& grid,
                             QWidget* parent = nullptr);
  ~TFCadastroCampos_Ordenacao() override;

  // The visible columns of the grid: field name (campo) and title (caption), by title.
  [[nodiscard]] static std::unique_ptr<platform::dataset::MemDataSet> ListaColunasOrdenacao(const kit::TDBGridC& grid);

  [[nodiscard]] Ui::PainelCampos_Ordenacao& painel() { return *painel_; }
  std::unique_ptr<platform::dataset::MemDataSet> QCamposGrid;
  kit::TDataSource* DSCamposGrid;

  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;

 private:
  platform::dataset::Query& tab_;
  std::unique_ptr<Ui::PainelCampos_Ordenacao> painel_;
};

}  // namespace app
