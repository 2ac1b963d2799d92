#include "tax/forms/TFPesquisaTipoOperacao.h"

#include <exception>

#include "app/forms/TModuloRegistro.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/Query.h"

namespace tax::forms {

TFPesquisaTipoOperacao::TFPesquisaTipoOperacao(app::forms::TModuloRegistro& modulo, QWidget* parent)
    : TFPesquisaRegistro(modulo, parent), modulo_(modulo) {}

void TFPesquisaTipoOperacao::FormShow() {
  try {
    if (auto* q = dynamic_cast<platform::dataset::Query*>(DSPesquisa->DataSet())) {
      q->Close();
      // Every showing starts again from the module's own text.
      q->SetSQL(modulo_.Definicao().selectPesquisa);
      if (const char* c = tax::rt::CondicaoPesquisa(TipoPesquisa)) q->AddWhere(c);
    }
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(modulo_.Definicao().modulo, modulo_.Definicao().tabela, "FormShow", e.what(), true, false);
  }
  TFPesquisaRegistro::FormShow();
}

}  // namespace tax::forms
