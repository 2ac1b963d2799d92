/*
 * Limits the operation-type query by TipoPesquisa and then lets the base show the form; the kind
 * must therefore be set before the showing.
 */
#include "tax/forms/TFPesquisaTipoOperacao.h"

#include <exception>

#include "app/forms/TModuloRegistro.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/Query.h"
#include "tax/forms/TFuncoesModuloTipoOperacao.h"

namespace tax::forms {

TFPesquisaTipoOperacao::TFPesquisaTipoOperacao(app::forms::TModuloRegistro& modulo, QWidget* parent)
    : TFPesquisaRegistro(modulo, parent), modulo_(modulo) {}

void TFPesquisaTipoOperacao::FormShow() {
  // A dataset that is not a Query is left as it is, and a logged failure does not skip the base
  // showing below.
  try {
    // Every showing starts again from the module's own text.
    if (auto* q = dynamic_cast<platform::dataset::Query*>(DSPesquisa->DataSet()))
      TFuncoesModuloTipoOperacao::PrepararPesquisa(*q, TipoPesquisa);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(modulo_.Definicao().modulo, modulo_.Definicao().tabela, "FormShow", e, true, false);
  }
  TFPesquisaRegistro::FormShow();
}

}  // namespace tax::forms
