/*
 * Supplies the tax-regime register's static description, which ties the key and table constants of
 * the class to its query, captions, edit panel and column layout.
 */
#include "registers/regimetributario/TFuncoesModuloRegime_Tributario.h"

#include "platform/dataset/DataSet.h"
#include "ui_PainelCadastroRegime_Tributario.h"

namespace registers {

namespace ds = platform::dataset;

// The record is built anew on each call and returned by value, so callers share no state.
// Designated initializers must follow the member order of TDefinicaoRegistro. The one select has
// no filter or ordering; the orders stand apart in ordemLista and ordemLookup.
app::forms::TDefinicaoRegistro TFuncoesModuloRegime_Tributario::Definicao() {
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = "select r.codregime, r.nomeregime, r.aliquota from regimetributario r",
      .ordemLista = "nomeregime",
      .colunaDescricao = "nomeregime",
      .rotuloDescricao = "Regime Tributário",
      .captionCadastro = "Cadastro Regime_Tributário",
      .captionPesquisa = "Pesquisa Regime_Tributário",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroRegime_Tributario>(),
      .campos = {{"codregime", ds::FieldDeclaration().Label("Código").Width(8)},
                 {"nomeregime", ds::FieldDeclaration().Label("Regime Tributário").Width(35)},
                 {"aliquota", ds::FieldDeclaration().Label("Alíquota").Width(10)}},
      .ordemLookup = "nomeregime",
  };
}

}  // namespace registers
