/*
 * Describes the cost-centre register to the shared forms, which build its edit form, search and
 * lookup from the queries and labels given here.
 */
#include "registers/planoconta/TFuncoesModuloCentro_de_Custo.h"

#include "platform/dataset/DataSet.h"
#include "ui_PainelCadastroCentro_de_Custo.h"

namespace registers {

namespace ds = platform::dataset;

app::forms::TDefinicaoRegistro TFuncoesModuloCentro_de_Custo::Definicao() {
  // The edit query keeps datacadastro in the column's own type, while the search query turns it
  // into DD/MM/YYYY text under the same name, so one field declaration serves both.
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = "select c.codcentrocusto, c.descricao, c.datacadastro from centrocusto c",
      .selectPesquisa = "select c.codcentrocusto, c.descricao, to_char(c.datacadastro, 'DD/MM/YYYY') as datacadastro "
                        "from centrocusto c",
      .ordemLista = "descricao",
      .colunaDescricao = "descricao",
      .rotuloDescricao = "Descrição",
      .captionCadastro = "Cadastro Centro de Custo",
      .captionPesquisa = "Pesquisa Centro de Custo",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroCentro_de_Custo>(),
      .campos = {{"codcentrocusto", ds::FieldDeclaration().Label("Código").Width(8)},
                 {"descricao", ds::FieldDeclaration().Label("Descrição").Width(40)},
                 {"datacadastro", ds::FieldDeclaration().Label("Data Cadastro").Width(12)}},
      .ordemLookup = "descricao",
  };
}

}  // namespace registers
