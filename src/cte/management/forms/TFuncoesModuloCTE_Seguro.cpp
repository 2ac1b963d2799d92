/*
 * Describes the cargo insurance rows of a CT-e to the shared sub-record base: one select, one
 * dialog and the function that locks the parent CT-e before a change.
 */
#include "cte/management/forms/TFuncoesModuloCTE_Seguro.h"

#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/forms/Campos.h"
#include "ui_PainelCadastroCTE_Seguro.h"

namespace cte::gestao::telas {

app::forms::TDefinicaoSubRegistro TFuncoesModuloCTE_Seguro::Definicao() {
  app::forms::TDefinicaoSubRegistro d;
  d.modulo = kModulo;
  d.travarPai = TFuncoesModuloCTE::TravarParaAlterar;
  d.tabela = kTabela;
  d.campoChave = kCampoChave;
  d.alias = "s";
  // No separate list select is set, as there is no date column here to turn into text. The columns
  // must keep the names declared in d.campos below.
  d.select = "select s.codcte_seg, s.codcte, s.respseg, s.xseg, s.napol from cte_seg s";
  d.dialogos = {{"TFCadastroCTE_Seguro", "Informações de Seguro da Carga",
                 app::forms::PainelDe<Ui::PainelCadastroCTE_Seguro>()}};
  d.campos = DeclararCampos({{"codcte_seg", "Código", false},
                             {"codcte", "Código CT-e", false},
                             {"respseg", "Responsável", true, false, 12},
                             {"xseg", "Nome da Seguradora", true, false, 30},
                             {"napol", "Número da Apólice"}});
  return d;
}

}  // namespace cte::gestao::telas
