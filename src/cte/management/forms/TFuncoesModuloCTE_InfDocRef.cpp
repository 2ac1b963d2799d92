/*
 * Describes the documents a CT-e refers to as one definition record, which the shared sub-record
 * base asks for through the static Definicao. No queries run here: the record carries the SQL
 * text, the dialog and the field list, plus the function that locks the parent CT-e. Table, key
 * and column names are plain strings, so a renamed column has to be changed in both selects and in
 * the field list together.
 */
#include "cte/management/forms/TFuncoesModuloCTE_InfDocRef.h"

#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/forms/Campos.h"
#include "ui_PainelCadastroCTE_InfDocRef.h"

namespace cte::gestao::telas {

app::forms::TDefinicaoSubRegistro TFuncoesModuloCTE_InfDocRef::Definicao() {
  app::forms::TDefinicaoSubRegistro d;
  d.modulo = kModulo;
  d.travarPai = TFuncoesModuloCTE::TravarParaAlterar;
  d.tabela = kTabela;
  d.campoChave = kCampoChave;
  d.alias = "i";
  d.select = "select i.codcte_infdocref, i.codcte, i.ndoc, i.serie, i.subserie, i.demi, i.vdoc, i.chbpe "
             "from cte_infdocref i";
  // Returns the same columns as the select above, but with demi as text, so 5 March 2024 reads
  // "05/03/2024". The "as demi" keeps the column name that the field list declares.
  d.selectLista = "select i.codcte_infdocref, i.codcte, i.ndoc, i.serie, i.subserie, "
                  "cast(to_char(i.demi, 'DD/MM/YYYY') as varchar(10)) as demi, i.vdoc, i.chbpe from cte_infdocref i";
  d.dialogos = {{"TFCadastroCTE_InfDocRef", "Informações dos documentos referenciados",
                 app::forms::PainelDe<Ui::PainelCadastroCTE_InfDocRef>()}};
  d.campos = DeclararCampos({{"codcte_infdocref", "Cód.", false},
                             {"codcte", "Código CT-e", false},
                             {"ndoc", "Número"},
                             {"serie", "Série"},
                             {"subserie", "Subsérie"},
                             {"demi", "Data de Emissão", true, false, 16},
                             {"vdoc", "Valor Transportado", true, true, 19},
                             {"chbpe", "Chave de acesso do BP-e"}});
  return d;
}

}  // namespace cte::gestao::telas
