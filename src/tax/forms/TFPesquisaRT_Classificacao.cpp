/*
 * Rebuilds the search query from the form's public filter fields just before the base shows the
 * form, so a caller must set those fields before the showing.
 */
#include "tax/forms/TFPesquisaRT_Classificacao.h"

#include <exception>

#include "app/forms/TModuloRegistro.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/Query.h"
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"

namespace tax::forms {

namespace ds = platform::dataset;

TFPesquisaRT_Classificacao::TFPesquisaRT_Classificacao(app::forms::TModuloRegistro& modulo, QWidget* parent)
    : TFPesquisaRT(modulo, parent) {}

void TFPesquisaRT_Classificacao::FormShow() {
  // Only a Query can be given new text; another kind of dataset is left as it is. The base showing
  // stands after the catch, so a logged failure does not skip it.
  try {
    // Every showing starts again from the module's own text.
    if (auto* q = dynamic_cast<ds::Query*>(DSPesquisa->DataSet()))
      TFuncoesModuloRT_Classificacao::PrepararPesquisa(*q, TipoPesquisa, indtribregular, indestornocred, indtransfcred,
                                                       indajustecompet, indcredpresibszfm, CClassTribIgnorar);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(Modulo().Definicao().modulo, Modulo().Definicao().tabela, "FormShow", e, true, false);
  }
  TFPesquisaRT::FormShow();
}

}  // namespace tax::forms
