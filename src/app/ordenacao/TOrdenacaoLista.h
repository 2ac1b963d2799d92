#pragma once
// The saved orderings of one list or search form: the "Ordenação
// Personalizada" choice filled with the module's orderings, the ordering
// applied when the user picks one, the remembered one applied again whenever
// the rows load, and the pop-up entry "Ordenação" that opens the orderings'
// screens. Lives as a child of its form; Instalar makes every list and search
// form get one.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QWidget;

namespace platform::dataset {
class Query;
}
namespace app::kit {
class TDBGridC;
class TDBLookupComboBoxC;
class TDataSource;
}  // namespace app::kit
namespace app::forms {
class TFListaPadrao;
class TFPesquisaPadrao;
}  // namespace app::forms

namespace app {

class TOrdenacaoLista : public QObject {
  Q_OBJECT
 public:
  // What the orderings need of a form.
  struct Alvo {
    QWidget* formulario;
    const std::string* modulo;
    int* codigoEmVigor;           // the form's CodigoUltimaOrdenacao
    kit::TDataSource* dados;      // the rows being ordered
    kit::TDBGridC* grid;
    kit::TDBLookupComboBoxC* escolha;
    std::function<void()> aposAplicar;  // status texts of the form
  };

  explicit TOrdenacaoLista(Alvo alvo);
  ~TOrdenacaoLista() override;

  // Hooks every list and search form built from now on.
  static void Instalar();
  // The screens that edit a module's orderings (pop-up entry "Ordenação"),
  // when they are in the program: module name and the grid being ordered.
  static std::function<void(const std::string& modulo, kit::TDBGridC& grid)> ChamaListaOrdenacao;

  // Reloads the choice and applies the ordering in force (CarregaOrdenacoesModulo).
  void CarregaOrdenacoesModulo();
  // Applies the ordering picked in the choice.
  void AplicaOrdenacao();
  [[nodiscard]] platform::dataset::Query& Escolha() { return *escolha_; }
  // The entry "Ordenação" (null when the screens are not in the program).
  [[nodiscard]] QAction* AcaoOrdenacao() const { return acao_; }

 private:
  static void NaLista(forms::TFListaPadrao& f);
  static void NaPesquisa(forms::TFPesquisaPadrao& f);
  Alvo alvo_;
  std::unique_ptr<platform::dataset::Query> escolha_;
  kit::TDataSource* dsEscolha_;
  QAction* acao_ = nullptr;
  bool carregando_ = false;
};

}  // namespace app
