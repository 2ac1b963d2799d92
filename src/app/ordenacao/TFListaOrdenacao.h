#pragma once
// "Lista Ordenação Filtro": the saved orderings of one module, opened from the
// pop-up entry "Ordenação" of that module's lists, with new, edit and delete.
#include <memory>
#include <string>

#include "app/forms/TFListaPadrao.h"

namespace platform::dataset {
class Query;
}
namespace app::kit {
class TDBGridC;
}

namespace app {

class TFListaOrdenacao : public forms::TFListaPadrao {
  Q_OBJECT
 public:
  TFListaOrdenacao(std::string moduloOrigem, kit::TDBGridC& gridOrigem, QWidget* parent = nullptr);
  ~TFListaOrdenacao() override;

  // Shows the orderings of the module modally (the pop-up entry's command).
  static void ChamaListaOrdenacao(const std::string& modulo, kit::TDBGridC& grid);
  // Called with every window of the orderings before it is shown (tests take pictures).
  static std::function<void(QWidget&)> AoCriarJanela;

  [[nodiscard]] platform::dataset::Query& QListaOrdenacao() { return *lista_; }
  std::string ModuloOrigem;

  void BtnNovoClick() override;
  void BtnAlterarClick() override;
  void BtnApagarClick() override;
  void BtnHistoricoClick() override;

 private:
  void ChamaCadastro(platform::dataset::Query& tab);
  std::unique_ptr<platform::dataset::Query> lista_;
  kit::TDBGridC& gridOrigem_;
};

}  // namespace app
