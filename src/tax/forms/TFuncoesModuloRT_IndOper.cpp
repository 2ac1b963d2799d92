/*
 * Builds the definition from which the generic record module lists, searches and views the rows of
 * rt_indoper, with one lambda writing all three queries so that their columns cannot drift apart.
 */
#include "tax/forms/TFuncoesModuloRT_IndOper.h"

#include "ui_PainelCadastroRT_IndOper.h"

namespace tax::forms {

using C = TConsultaRT;

app::forms::TDefinicaoRegistro TFuncoesModuloRT_IndOper::Definicao() {
  // The list and the search show the three dates as text, the view as dates.
  const auto selecao = [](bool texto) {
    // The alias io is put in front of the column in both forms: "dthinivig" becomes plain
    // io.dthinivig for the view, while the list and the search hand io.dthinivig and the bare name
    // to DataTexto.
    const auto data = [texto](const std::string& c) { return texto ? C::DataTexto("io." + c, c) : "io." + c; };
    // The cast keeps the alias nomeoperacao because the column declared below is found by that
    // name. It applies to the view too, so all three queries give the name as at most 500
    // characters.
    return "select io.id, io.codoperacao, cast(io.nomeoperacao as varchar(500)) as nomeoperacao, io.texdisplegal, "
           "io.texlocaloperacao, io.texlocalfornec, io.texcaractfornec, " +
           data("dthpublicacao") + ", " + data("dthinivig") + ", " + data("dthfimvig") + " from rt_indoper io";
  };
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = selecao(true),
      .selectCadastro = selecao(false),
      .selectPesquisa = selecao(true),
      .colunaDescricao = "id",
      .rotuloDescricao = "Código",
      .captionCadastro = "Visualizar IndOper",
      .captionLista = "Lista RT IndOper",
      .captionPesquisa = "Pesquisa IndOper",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroRT_IndOper>(),
      .campos = {C::Chave(),
                 C::Coluna("codoperacao", "Cod. Operacao", 20),
                 C::Coluna("nomeoperacao", "Nome Operacao", 40),
                 C::Coluna("texdisplegal", "Dispositivo Legal", 30),
                 C::Coluna("texlocaloperacao", "Local da Operacao", 30),
                 C::Coluna("texlocalfornec", "Local Fornecedor", 30),
                 C::Coluna("texcaractfornec", "Caract. Fornecedor", 30),
                 C::Coluna("dthpublicacao", "Publicacao", 10),
                 C::Coluna("dthinivig", "Inicio Vigencia", 10),
                 C::Coluna("dthfimvig", "Fim Vigencia", 10)},
  };
}

}  // namespace tax::forms
