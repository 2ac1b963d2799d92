#include "tax/forms/TFPesquisaRT_Classificacao.h"

#include <exception>

#include "app/forms/TModuloRegistro.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/Query.h"

namespace tax::forms {

namespace ds = platform::dataset;
namespace db = platform::db;

TFPesquisaRT_Classificacao::TFPesquisaRT_Classificacao(app::forms::TModuloRegistro& modulo, QWidget* parent)
    : TFPesquisaRT(modulo, parent) {}

void TFPesquisaRT_Classificacao::FormShow() {
  try {
    if (auto* q = dynamic_cast<ds::Query*>(DSPesquisa->DataSet())) {
      q->Close();
      // Every showing starts again from the module's own text: no condition
      // of an earlier search is left behind.
      q->SetSQL(Modulo().Definicao().selectPesquisa);
      if (const char* c = tax::rt::CondicaoPesquisa(TipoPesquisa)) q->AddWhere(c);
      const struct {
        bool filtra;
        const char* condicao;
      } indicadores[] = {{!indtribregular, "c.indtribregular = FALSE"},
                         {!indestornocred, "c.indestornocred = FALSE"},
                         {!indtransfcred, "cs.indtransfcred = FALSE"},
                         {!indajustecompet, "cs.indajustecompet = FALSE"},
                         {!indcredpresibszfm, "cs.indcredpresibszfm = FALSE"}};
      for (const auto& i : indicadores)
        if (i.filtra) q->AddWhere(i.condicao);
      if (CClassTribIgnorar.find_first_not_of(" \t\r\n") != std::string::npos) {
        q->AddWhere("c.cclasstrib <> :cclasstribignorar");
        q->Params().Set("cclasstribignorar", db::Value(CClassTribIgnorar));
      }
    }
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(Modulo().Definicao().modulo, Modulo().Definicao().tabela, "FormShow", e.what(), true, false);
  }
  TFPesquisaRT::FormShow();
}

}  // namespace tax::forms
