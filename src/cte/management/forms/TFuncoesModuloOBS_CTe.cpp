/*
 * Manages the remarks of a CT-e, split by kind through the text in the "tipo" column. ChamaLista
 * opens a list with that text as its filter, and the same filter later reaches podeIncluir, which
 * counts the stored remarks of the kind before a new one is allowed. ContaObs and that check share
 * one count query, so both see the same number.
 */
#include "cte/management/forms/TFuncoesModuloOBS_CTe.h"

#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TShell.h"
#include "cte/management/forms/Campos.h"
#include "platform/db/Connection.h"
#include "ui_PainelCadastroOBS_CTe.h"

namespace cte::gestao::telas {

namespace db = platform::db;
using app::forms::TDefinicaoSubRegistro;

namespace {
// QContaObs: the CT-e's remarks of one kind.
long long Conta(long long codcte, const std::string& tipo) {
  const auto r = app::GetConn().Execute("select count(*) from obscte o where o.codcte = :codcte and o.tipo = :tipo",
                                   {{"codcte", static_cast<std::int64_t>(codcte)}, {"tipo", tipo}});
  // A count always returns exactly one row, so a CT-e without remarks of the kind gives 0 and
  // needs no null test.
  return r.field(0, 0).AsInt64();
}
}  // namespace

// These texts are what the rows store and what the filter and the count compare with. Changing one
// would leave the rows already stored under the old text out of both.
const char* TFuncoesModuloOBS_CTe::TextoTipo(TTipoOBS tipo) {
  return tipo == TTipoOBS::TOContribuinte ? "Contribuinte" : "Fisco";
}

TDefinicaoSubRegistro TFuncoesModuloOBS_CTe::Definicao() {
  TDefinicaoSubRegistro d;
  d.modulo = kModulo;
  d.travarPai = TFuncoesModuloCTE::TravarParaAlterar;
  d.tabela = kTabela;
  d.campoChave = kCampoChave;
  d.alias = "o";
  d.select = "select o.codobscte, o.codcte, o.tipo, o.xcampo, o.xtexto from obscte o";
  // A list shows one kind; a new row takes it.
  d.colunasFiltro = {"tipo"};
  d.dialogos = {{"TFCadastroOBS_CTe", "OBS CT-e", app::forms::PainelDe<Ui::PainelCadastroOBS_CTe>()}};
  d.campos = DeclararCampos({{"codobscte", "Código", false},
                             {"codcte", "Código CT-e", false},
                             {"tipo", "Tipo", false},
                             {"xcampo", "Campo"},
                             {"xtexto", "Texto"}});
  // Its columns are fixed by the kind: no saved layout is restored.
  d.restaurarLayout = false;
  // Counts what is stored rather than what the list shows. With 9 remarks of the kind, 9 < 10 lets
  // the tenth in; with 10 the user gets the message and the insert is refused.
  d.podeIncluir = [](app::forms::TModuloSubRegistro&, long long codcte, const app::forms::TFiltroSubRegistro& filtro) {
    std::string tipo;
    // The kind comes from the list's own filter, so each kind is held to the limit separately.
    for (const auto& [coluna, valor] : filtro)
      if (coluna == "tipo" && valor.text() != nullptr) tipo = *valor.text();
    if (Conta(codcte, tipo) < kLimite) return true;
    app::TShell::Alerta().Alerta("Limite de 10 Observações, Não é Possível Adicionar uma Nova",
                                 app::TTipoAlerta::TAPressioneESC);
    return false;
  };
  return d;
}

app::forms::TFListaSubRegistro* TFuncoesModuloOBS_CTe::ChamaLista(QWidget& painel, int32_t codcte,
                                                                  app::kit::TDataSource* host, TTipoOBS tipo) {
  // The filter's column name must stay "tipo", the name used by colunasFiltro and looked up in
  // podeIncluir.
  return CriarDM().ChamaLista(painel, codcte, host, {{"tipo", db::Value(std::string(TextoTipo(tipo)))}});
}

long long TFuncoesModuloOBS_CTe::ContaObs(int32_t codcte, TTipoOBS tipo) { return Conta(codcte, TextoTipo(tipo)); }

}  // namespace cte::gestao::telas
