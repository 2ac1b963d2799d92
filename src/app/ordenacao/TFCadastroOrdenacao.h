#pragma once
// "Cadastro Ordenação Filtro": a saved ordering's name and first-or-last row
// flag, with its columns in the embedded list (enabled once the ordering is
// saved; the form stays open after a save so that columns can be added).
#include <memory>

#include "app/forms/TFCadastroPadrao.h"

namespace Ui {
class PainelOrdenacao;
}
namespace platform::dataset {
class Query;
}
namespace app::kit {
class TDBGridC;
}

namespace app {

class TFListaCampos_Ordenacao;

class TFCadastroOrdenacao : public forms::TFCadastroPadrao {
  Q_OBJECT
 public:
  TFCadastroOrdenacao(platform::dataset::Query& tab, platform::dataset::DataSet* lista, kit::TDBGridC& gridOrigem,
                      QWidget* parent = nullptr);
  ~TFCadastroOrdenacao() override;

  [[nodiscard]] Ui::PainelOrdenacao& painel() { return *painel_; }
  [[nodiscard]] TFListaCampos_Ordenacao* ListaCampos() const { return campos_; }

  void FormShow() override;
  void DSTabelaStateChange() override;
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;

 private:
  platform::dataset::Query& tab_;
  kit::TDBGridC& gridOrigem_;
  std::unique_ptr<Ui::PainelOrdenacao> painel_;
  TFListaCampos_Ordenacao* campos_ = nullptr;
};

}  // namespace app
