/*
 * Describes the annex table to the register forms, with a single query shape whose two date
 * expressions are handed in by the caller, so that the variants cannot differ in their other
 * columns.
 */
#include "tax/forms/TFuncoesModuloRT_Anexo.h"

#include "ui_PainelCadastroRT_Anexo.h"

namespace tax::forms {

using C = TConsultaRT;

app::forms::TDefinicaoRegistro TFuncoesModuloRT_Anexo::Definicao() {
  // The list and the search show the dates as text, the view as dates.
  const auto selecao = [](const std::string& inicio, const std::string& fim) {
    // The expressions go into the text as they come, without a comma of their own; the commas
    // around them are written here.
    return "select r.id, r.nroanexo, r.codncmnbs, r.tipoanexo, " + inicio + ", " + fim +
           ", r.tipopermissao, r.descrcondicao, r.descrexcecao, r.texobservacao, r.nroitemanexolei, "
           "r.descritemanexo, r.descranexo from rt_anexo r";
  };
  // Built once and used for both the list and the search, which therefore return the same columns.
  const std::string lista = selecao(C::DataTexto("r.dthinivig", "dthinivig"), C::DataTexto("r.dthfimvig", "dthfimvig"));
  // A name in campos must match a column of the queries: "dthinivig" is found whether the date
  // comes as r.dthinivig or through DataTexto under that name.
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = lista,
      .selectCadastro = selecao("r.dthinivig", "r.dthfimvig"),
      .selectPesquisa = lista,
      .colunaDescricao = "id",
      .rotuloDescricao = "Código",
      .captionCadastro = "Cadastro RT Anexo",
      .captionLista = "Lista RT Anexo",
      .captionPesquisa = "Pesquisa RT Anexo",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroRT_Anexo>(),
      .campos = {C::Chave(),
                 C::Coluna("nroanexo", "Nº Anexo", 8),
                 C::Coluna("codncmnbs", "NCM / NBS", 10),
                 C::Coluna("tipoanexo", "Tipo", 4),
                 C::Coluna("dthinivig", "Dt. Inicio", 10),
                 C::Coluna("dthfimvig", "Dt. Fim", 10),
                 C::Coluna("tipopermissao", "Permissao", 20),
                 C::Coluna("descrcondicao", "Condicao", 30),
                 C::Coluna("descrexcecao", "Excecao", 30),
                 C::Coluna("texobservacao", "Observacao", 30),
                 C::Coluna("nroitemanexolei", "Item Anexo (Lei)", 10),
                 C::Coluna("descritemanexo", "Descricao do Item", 40),
                 C::Coluna("descranexo", "Descricao do Anexo", 40)},
  };
}

}  // namespace tax::forms
