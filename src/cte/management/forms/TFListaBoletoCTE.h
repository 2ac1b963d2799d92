#pragma once
// "Lista Boleto CTE": the boletos of CT-es, each row drawn red when remitted,
// green when returned and black when open; a title click orders the list by
// that column. Its buttons call the routines given for the current row.
#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TFListaBoletoCTE;
}
namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TDataSource;
class TDBGridC;
}  // namespace app::kit

namespace cte::gestao::telas {

class TFListaBoletoCTE : public QDialog {
  Q_OBJECT
 public:
  // What each button does with the key of the current boleto and its CT-e.
  struct Acoes {
    std::function<void(int32_t codboleto, int32_t codcte)> remessa, imprimir, email, excluir;
  };
  TFListaBoletoCTE(platform::dataset::DataSet& boletos, Acoes acoes, QWidget* parent = nullptr);
  ~TFListaBoletoCTE() override;

  [[nodiscard]] app::kit::TDBGridC& Grade();

 private:
  void Executar(const std::function<void(int32_t, int32_t)>& acao);
  std::unique_ptr<Ui::TFListaBoletoCTE> ui_;
  std::unique_ptr<app::kit::TDataSource> fonte_;
  platform::dataset::DataSet& boletos_;
  Acoes acoes_;
};

}  // namespace cte::gestao::telas
