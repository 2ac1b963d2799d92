/*
 * Keeps the CT-e's "outrosvalores" in step with its stored price components. Saving, cancelling or
 * deleting a component leads to AtualizaOutrosValores, which finds the CT-e row through the list's
 * host, sums the components in the database with ValorTotal, writes the sum into the row and then
 * calls the CalcularTotais hook. The hook is shared static state, set from outside this module.
 */
#include "cte/management/forms/TFuncoesModuloCTE_Outros_Valores.h"

#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "cte/management/forms/Campos.h"
#include "platform/dataset/DataField.h"
#include "platform/db/Connection.h"
#include "platform/types/NumeroTexto.h"
#include "ui_PainelCadastroCTE_Outros_Valores.h"

namespace cte::gestao::telas {

namespace db = platform::db;

// Starts empty, so it must be tested before each call: calling an empty std::function throws
// std::bad_function_call.
std::function<void()> TFuncoesModuloCTE_Outros_Valores::CalcularTotais;

app::forms::TDefinicaoSubRegistro TFuncoesModuloCTE_Outros_Valores::Definicao() {
  app::forms::TDefinicaoSubRegistro d;
  d.modulo = kModulo;
  d.travarPai = TFuncoesModuloCTE::TravarParaAlterar;
  d.tabela = kTabela;
  d.campoChave = kCampoChave;
  d.alias = "ov";
  d.select = "select ov.codcteoutrosvalores, ov.codcte, ov.descricao, ov.valortotal from cteoutrosvalores ov";
  d.dialogos = {{"TFCadastroCTE_Outros_Valores", "Componente do Valor da Prestação",
                 app::forms::PainelDe<Ui::PainelCadastroCTE_Outros_Valores>()}};
  d.campos = DeclararCampos({{"codcteoutrosvalores", "Código", false},
                             {"codcte", "Código", false},
                             {"descricao", "Descrição", true, false, 16},
                             {"valortotal", "Valor Total", true, true}});
  // The stored components are summed after every change, so a new or removed
  // one is counted at once (a failed save is not among them).
  auto atualizar = [](app::kit::TDataSource*) { AtualizaOutrosValores(); };
  // One handler serves all three events and ignores the data source it is given, because the CT-e
  // row is reached through the list instead.
  d.aposGravar = atualizar;
  d.aposCancelar = atualizar;
  d.aposExcluir = atualizar;
  return d;
}

double TFuncoesModuloCTE_Outros_Valores::ValorTotal(int32_t codcte) {
  const auto r = app::GetConn().Execute("select sum(valortotal) as total from cteoutrosvalores where codcte = :codcte",
                                   {{"codcte", codcte}});
  // A sum without matching rows still returns one row, holding null, so the field can be read and
  // null becomes 0.
  return r.field(0, 0).IsNull() ? 0.0 : r.field(0, 0).AsDouble();
}

void TFuncoesModuloCTE_Outros_Valores::AtualizaOutrosValores() {
  app::forms::TFListaSubRegistro* lista = CriarDM().Lista();
  app::kit::TDataSource* host = lista != nullptr ? lista->DSPai : nullptr;
  platform::dataset::DataSet* cte = host != nullptr ? host->DataSet() : nullptr;
  if (cte != nullptr && cte->Active()) {
    // The components' cents, summed as binary fractions: stored as the cents they add up to.
    const double total =
        vx::NumeroTexto::Centavos(ValorTotal(static_cast<int32_t>(cte->FieldByName("codcte").AsInteger())));
    // Components of 0.10 and 0.20 can add up to 0.30000000000000004 in binary; the row receives
    // 0.30. Outside an edit the sum is dropped and the row stays as it was.
    if (cte->Editing()) cte->FieldByName("outrosvalores").SetValue(db::Value(total));
  }
  // Comes last so that the recalculation finds the new "outrosvalores" in the row. An exception
  // from the sum or the write above skips it.
  if (CalcularTotais) CalcularTotais();
}

}  // namespace cte::gestao::telas
