#pragma once
// The saved orderings of one list form: the "Ordenação Personalizada" choice
// filled with the module's orderings, the ordering applied when the user picks
// one, and the remembered one applied again whenever the list loads. Lives as
// a child of its form; Instalar makes every list form get one.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

namespace platform::dataset {
class Query;
}
namespace app::kit {
class TDBGridC;
class TDataSource;
}  // namespace app::kit
namespace app::forms {
class TFListaPadrao;
}

namespace app {

class TOrdenacaoLista : public QObject {
  Q_OBJECT
 public:
  explicit TOrdenacaoLista(forms::TFListaPadrao& formulario);
  ~TOrdenacaoLista() override;

  // Hooks every list form built from now on.
  static void Instalar();
  // The screens that edit a module's orderings (pop-up entry "Ordenação"),
  // when they are in the program: module name and the grid being ordered.
  static std::function<void(const std::string& modulo, kit::TDBGridC& grid)> ChamaListaOrdenacao;

  // Reloads the choice and applies the ordering in force (CarregaOrdenacoesModulo).
  void CarregaOrdenacoesModulo();
  // Applies the ordering picked in the choice.
  void AplicaOrdenacao();
  [[nodiscard]] platform::dataset::Query& Escolha() { return *escolha_; }

 private:
  forms::TFListaPadrao& formulario_;
  std::unique_ptr<platform::dataset::Query> escolha_;
  kit::TDataSource* dsEscolha_;
  bool carregando_ = false;
};

}  // namespace app
