#pragma once
// The operation-type search: limited, each time it is shown, to the operation
// types of one document (every one for tpoTodos).
#include "app/forms/TFPesquisaRegistro.h"
#include "tax/rt/TTipoPesquisaTipoOperacao.h"

namespace tax::forms {

class TFPesquisaTipoOperacao : public app::forms::TFPesquisaRegistro {
  Q_OBJECT
 public:
  explicit TFPesquisaTipoOperacao(app::forms::TModuloRegistro& modulo, QWidget* parent = nullptr);

  tax::rt::TTipoPesquisaTipoOperacao TipoPesquisa = tax::rt::TTipoPesquisaTipoOperacao::tpoTodos;

  void FormShow() override;

 private:
  app::forms::TModuloRegistro& modulo_;
};

}  // namespace tax::forms
