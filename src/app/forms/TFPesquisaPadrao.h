#pragma once
// The base of every search and pick window: a simple search on the sorted
// columns, an advanced search on the visible columns, typed filters bound to
// the search query, and Confirmar, which returns the chosen key in codigo.
// Closing undoes the filters and refreshes the caller's list when the number of
// rows differs.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/TFListaPadrao.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/BoundConditions.h"
#include "platform/dataset/MemDataSet.h"

namespace Ui {
class TFPesquisaPadrao;
}
namespace platform::dataset {
class DataSet;
}

namespace app::forms {

class TFiltroTipado;

class TFPesquisaPadrao : public QDialog {
  Q_OBJECT
 public:
  explicit TFPesquisaPadrao(QWidget* parent = nullptr);
  ~TFPesquisaPadrao() override;

  [[nodiscard]] Ui::TFPesquisaPadrao& ui() { return *ui_; }

  kit::TDataSource* DSPesquisa;
  long long codigo = 0;
  std::string CampoCodigo;
  std::string Campo;
  std::string ValorCampo;
  platform::dataset::DataSet* ListaChamada = nullptr;
  std::string Modulo;
  int CodigoUltimaOrdenacao = 0;
  // Saved orderings plug in here when their module is in the program: once
  // when the form is built, and after every load of the rows.
  static std::function<void(TFPesquisaPadrao&)> AoCriarOrdenacao;
  static std::function<void(TFPesquisaPadrao&)> AoCarregarOrdenacao;
  TParametros Parametros;
  std::string SqlOriginal;
  // The columns offered to the typed filters (campo, caption, tipo), sorted by caption.
  platform::dataset::MemDataSet QListaColunas;

  virtual void FormShow();
  virtual void FormClose();
  virtual void IniciaLista();
  virtual void MudaLabelPesquisar();
  virtual void BtnPesquisarClick();
  virtual void BtnConfirmaClick();
  virtual void BtnNovoClick();
  virtual void BtnAlterarClick();
  // Adds a typed filter through its dialog for the chosen column.
  virtual void btnAdicionarFiltroClick();
  virtual void btnLimparFiltroClick();
  virtual void PcTipoPesquisaChange();
  // Adds the condition of a filter dialog that was confirmed (the dialog's part after it closed).
  void AplicarFiltro(const platform::dataset::BoundCondition& condicao, const std::string& legenda);
  // Fills QListaColunas from the grid's visible columns.
  void ListaColunasGrid();
  // The simple search's column while the list has no sort: the first visible
  // text column (else the first visible one); empty when the list is closed.
  [[nodiscard]] std::string ColunaPadrao() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void done(int r) override;
  bool eventFilter(QObject* alvo, QEvent* e) override;

 private:
  std::unique_ptr<Ui::TFPesquisaPadrao> ui_;
  [[nodiscard]] std::vector<std::string> ColunasPadrao() const;
  std::unique_ptr<TFiltroTipado> filtros_;
  std::string colunaPadrao_;
  kit::TDataSource* dsColunas_;
};

}  // namespace app::forms
