/*
 * Describes the presumed-credit table to the register forms. Both query variants come from one
 * lambda, so a column added there reaches the list, the search and the view together; it then
 * needs its entry in campos as well.
 */
#include "tax/forms/TFuncoesModuloRT_CCredPres.h"

#include "ui_PainelCadastroRT_CCredPres.h"

namespace tax::forms {

using C = TConsultaRT;

app::forms::TDefinicaoRegistro TFuncoesModuloRT_CCredPres::Definicao() {
  // The list and the search show the five dates as text; the view shows them
  // as dates and the inclusion with its time.
  const auto selecao = [](bool texto) {
    // Adds the cp alias itself, so callers pass the bare name: "ctrdthinc" becomes "cp.ctrdthinc"
    // for the view, or the DataTexto expression over it for the list and the search.
    const auto data = [texto](const std::string& c) { return texto ? C::DataTexto("cp." + c, c) : "cp." + c; };
    // Flags and texts are the same in both variants; only the five columns that pass through
    // data() change.
    return "select cp.id, cp.codcredpres, cp.descrcredpres, cp.indapropriadfe, cp.indapropriaevento, "
           "cp.indcondsuspensiva, cp.indibs, cp.indcbs, cp.inddeduzcredpres, " +
           data("ctrdthinc") + ", " + data("dthinivigibs") + ", " + data("dthfimvigibs") + ", " +
           data("dthinivigcbs") + ", " + data("dthfimvigcbs") + " from rt_ccredpres cp";
  };
  // The six ind fields are declared with Logico and the dates with Coluna, also where the query
  // returns a date as text.
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = selecao(true),
      .selectCadastro = selecao(false),
      .selectPesquisa = selecao(true),
      .colunaDescricao = "id",
      .rotuloDescricao = "Código",
      .captionCadastro = "Visualizar CCredPres",
      .captionLista = "Lista RT CCredPres",
      .captionPesquisa = "Pesquisa CCredPres",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroRT_CCredPres>(),
      .campos = {C::Chave(),
                 C::Coluna("codcredpres", "Cod. Cred. Presumido", 10),
                 C::Coluna("descrcredpres", "Descricao", 40),
                 C::Logico("indapropriadfe", "Apropria DFe"),
                 C::Logico("indapropriaevento", "Apropria Evento"),
                 C::Logico("indcondsuspensiva", "Cond. Suspensiva"),
                 C::Logico("indibs", "IBS"),
                 C::Logico("indcbs", "CBS"),
                 C::Logico("inddeduzcredpres", "Deduz Cred. Pres."),
                 C::Coluna("ctrdthinc", "Dt. Inclusao", 10),
                 C::Coluna("dthinivigibs", "Inicio Vig. IBS", 10),
                 C::Coluna("dthfimvigibs", "Fim Vig. IBS", 10),
                 C::Coluna("dthinivigcbs", "Inicio Vig. CBS", 10),
                 C::Coluna("dthfimvigcbs", "Fim Vig. CBS", 10)},
  };
}

}  // namespace tax::forms
