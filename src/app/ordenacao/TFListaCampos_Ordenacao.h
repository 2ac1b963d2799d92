#pragma once
// "Campos Ordenação": the columns of one saved ordering in position order,
// embedded in the ordering's edit form, with new, edit, delete and the two
// buttons that move a column up and down.
#include <memory>

#include "app/forms/TFListaBasicoPadrao.h"

namespace platform::dataset {
class Query;
}

namespace app {

class TFListaCampos_Ordenacao : public forms::TFListaBasicoPadrao {
  Q_OBJECT
 public:
  TFListaCampos_Ordenacao(QWidget* parent, long long codordenacao, kit::TDBGridC& gridOrigem);
  ~TFListaCampos_Ordenacao() override;

  [[nodiscard]] platform::dataset::Query& QListaCampos_Ordenacao() { return *lista_; }
  QPushButton *BtnSubir, *BtnDescer;

  void BtnNovoClick() override;
  void BtnAlterarClick() override;
  void BtnApagarClick() override;
  void BtnSubirClick();
  void BtnDescerClick();

 private:
  void ChamaCadastro(platform::dataset::Query& tab);
  [[nodiscard]] int ChaveAtual() const;
  std::unique_ptr<platform::dataset::Query> lista_;
  kit::TDBGridC& gridOrigem_;
};

}  // namespace app
