#include "cte/management/forms/TFuncoesModuloQTD_Carga_CTE.h"

#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/core/FuncoesDFE.h"
#include "cte/management/forms/Campos.h"
#include "ui_PainelCadastroQTD_Carga_CTE.h"

namespace cte::gestao::telas {

namespace db = platform::db;

app::forms::TDefinicaoSubRegistro TFuncoesModuloQTD_Carga_CTE::Definicao() {
  app::forms::TDefinicaoSubRegistro d;
  d.modulo = kModulo;
  d.travarPai = TFuncoesModuloCTE::TravarParaAlterar;
  d.tabela = kTabela;
  d.campoChave = kCampoChave;
  d.alias = "qc";
  d.select = "select qc.codqtdcargacet, qc.codcte, qc.unidade, qc.tipomedida, qc.quantidade from qtdcargacet qc";
  d.dialogos = {{"TFCadastroQTD_Carga_CTE", "Quantidades da Carga",
                 app::forms::PainelDe<Ui::PainelCadastroQTD_Carga_CTE>()}};
  d.campos = DeclararCampos({{"codqtdcargacet", "Código", false},
                             {"codcte", "Código", false},
                             {"unidade", "Unidade de Medida", true, false, 18},
                             {"tipomedida", "Tipo da Medida", true, false, 22},
                             {"quantidade", "Quantidade"}});
  return d;
}

void TFuncoesModuloQTD_Carga_CTE::InsereQuantidadeCarga(int32_t codcte, dfe::TUnidMed unidade,
                                                        const std::string& tipomedida, double quantidade) {
  // Filled in place: a braced list holding a double value trips the
  // compiler's uninitialised-variant warning (a false one) at this call.
  std::vector<std::pair<std::string, db::Value>> valores(3);
  valores[0] = {"unidade", db::Value(gestao::UnidadeMedidaParaDescricao(unidade))};
  valores[1] = {"tipomedida", db::Value(tipomedida)};
  valores[2].first = "quantidade";
  valores[2].second = quantidade;
  // A quantity carries no document key of its own: the import that brings it
  // leaves it out with the document it came with.
  (void)TFuncoesModuloCTE::InserirNoCTe(CriarDM(), codcte, valores);
}

}  // namespace cte::gestao::telas
