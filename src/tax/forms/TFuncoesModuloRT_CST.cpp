/*
 * Describes the CST table to the register forms. The queries share their leading columns and
 * differ in how they return the three dates: the main select takes them raw, the search as text.
 */
#include "tax/forms/TFuncoesModuloRT_CST.h"

#include "ui_PainelCadastroRT_CST.h"

namespace tax::forms {

using C = TConsultaRT;

app::forms::TDefinicaoRegistro TFuncoesModuloRT_CST::Definicao() {
  // Ends in a comma and a space because each query goes on with its date columns; a column added
  // at the end must keep that ending.
  const std::string colunas =
      "select c.id, c.cst, c.descricaocst, c.indibscbs, c.indredbc, c.indredaliq, c.indtransfcred, c.inddif, "
      "c.indajustecompet, c.indibscbsmono, c.indcredpresibszfm, ";
  // No selectCadastro is given, so that member keeps its default. DataTexto receives the bare
  // column name as its second argument, so "publicacao" in campos fits both queries.
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = colunas + "c.publicacao, c.iniciovigencia, c.fimvigencia from rt_cst c",
      .selectPesquisa = colunas + C::DataTexto("c.publicacao", "publicacao") + ", " +
                        C::DataTexto("c.iniciovigencia", "iniciovigencia") + ", " +
                        C::DataTexto("c.fimvigencia", "fimvigencia") + " from rt_cst c",
      .colunaDescricao = "id",
      .rotuloDescricao = "Código",
      .captionCadastro = "Visualizar CST",
      .captionLista = "Lista RT CST",
      .captionPesquisa = "Pesquisa CST",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroRT_CST>(),
      .campos = {C::Chave(),
                 C::Coluna("cst", "CST", 4),
                 C::Coluna("descricaocst", "Descrição", 40),
                 C::Logico("indibscbs", "Exige Tributação"),
                 C::Logico("indredbc", "Redução BC"),
                 C::Logico("indredaliq", "Redução Aliquota"),
                 C::Logico("indtransfcred", "Transferência de Crédito"),
                 C::Logico("inddif", "Diferimento"),
                 C::Logico("indajustecompet", "Ajuste Competência"),
                 C::Logico("indibscbsmono", "Monofásica"),
                 C::Logico("indcredpresibszfm", "Crédito Presumido IBS ZFM"),
                 C::Coluna("publicacao", "Publicação", 10),
                 C::Coluna("iniciovigencia", "Início Vigência", 10),
                 C::Coluna("fimvigencia", "Fim Vigência", 10)},
  };
}

}  // namespace tax::forms
