/*
 * Describes the rate table to the register forms: one lambda writes the query in two variants, and
 * the column list names the fields that those queries return.
 */
#include "tax/forms/TFuncoesModuloRT_Aliquota.h"

#include "ui_PainelCadastroRT_Aliquota.h"

namespace tax::forms {

using C = TConsultaRT;

app::forms::TDefinicaoRegistro TFuncoesModuloRT_Aliquota::Definicao() {
  // The list and the search show the two dates as text, the view as dates.
  const auto selecao = [](bool texto) {
    // For "dtinivig" this gives C::DataTexto("a.dtinivig", "dtinivig") when texto is true and
    // plain "a.dtinivig" when it is false. The second argument is the bare column name, the one
    // that campos uses.
    const auto data = [texto](const std::string& c) { return texto ? C::DataTexto("a." + c, c) : "a." + c; };
    return "select a.id, " + data("dtinivig") + ", " + data("dtfimvig") +
           ", a.uf, a.codmunicipio, a.pcbs, a.pibsuf, a.pibsmun, a.pis, a.descricao from rt_aliquota a";
  };
  // Designated initializers must follow the order in which TDefinicaoRegistro declares its
  // members, so a new entry cannot go just anywhere.
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = selecao(true),
      .selectCadastro = selecao(false),
      .selectPesquisa = selecao(true),
      .colunaDescricao = "id",
      .rotuloDescricao = "Código",
      .captionCadastro = "Visualizar Aliquota",
      .captionLista = "Lista RT Aliquota",
      .captionPesquisa = "Pesquisa Aliquota",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroRT_Aliquota>(),
      .campos = {C::Chave(),
                 C::Coluna("dtinivig", "Inicio Vigencia", 10),
                 C::Coluna("dtfimvig", "Fim Vigencia", 10),
                 C::Coluna("uf", "UF", 3),
                 C::Coluna("codmunicipio", "Cod. Municipio", 8),
                 C::Coluna("pcbs", "Aliq. CBS %", 10),
                 C::Coluna("pibsuf", "Aliq. IBS UF %", 10),
                 C::Coluna("pibsmun", "Aliq. IBS Mun %", 10),
                 C::Coluna("pis", "Aliq. IS %", 10),
                 C::Coluna("descricao", "Descricao", 40)},
  };
}

}  // namespace tax::forms
