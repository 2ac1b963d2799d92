/*
 * Defines the operation type register and ties it to the document models. The definition supplies
 * the queries and form factories; the other methods take the module from CriarDM and narrow its
 * lookup or search query to one document. Each narrowing starts from the definition's own SQL and
 * adds the condition given by CondicaoPesquisa, so conditions do not pile up between calls. The
 * two methods that serve a combo log their exceptions here instead of passing them on.
 */
#include "tax/forms/TFuncoesModuloTipoOperacao.h"

#include <exception>
#include <memory>

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "tax/forms/TFCadastroTipoOperacao.h"
#include "tax/forms/TFPesquisaTipoOperacao.h"

namespace tax::forms {

namespace ds = platform::dataset;
using app::forms::TModuloRegistro;

namespace {
ds::FieldDeclaration Rotulo(const char* rotulo, int largura) { return ds::FieldDeclaration().Label(rotulo).Width(largura); }
ds::FieldDeclaration Logico(const char* rotulo) { return Rotulo(rotulo, 6).BooleanTexts("Sim", "Não"); }
}  // namespace

app::forms::TDefinicaoRegistro TFuncoesModuloTipoOperacao::Definicao() {
  // The search and lookup queries both name their source t and keep the four document flags
  // reachable there, though neither selects them, so one condition text can be added to either. In
  // the lookup a row without posicao takes its row number among all rows: with A (none), B (1) and
  // C (none) the ranks are 1, 1 and 3, and the tie between A and B falls to the description.
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = "select t.id, t.descricao, t.cclasstrib, t.posicao, t.indnfe, t.indnfse, t.indcte, t.indnfcom, "
                "t.rt_tpoper from tipooperacao t",
      .selectPesquisa = "select t.id, t.descricao, t.cclasstrib, t.posicao from tipooperacao t",
      .colunaDescricao = "descricao",
      .rotuloDescricao = "Descrição",
      .captionCadastro = "Cadastro Tipo Operação",
      .captionLista = "Lista Tipo Operação",
      .captionPesquisa = "Pesquisa Tipo Operação",
      .captionHistorico = "Histórico Tipo Operação",
      .campos = {{"id", Rotulo("Código", 8)},
                 {"descricao", Rotulo("Descrição", 40)},
                 {"cclasstrib", Rotulo("Classificação Tributária", 24)},
                 {"posicao", Rotulo("Posição", 8)},
                 {"indnfe", Logico("NF-e")},
                 {"indnfse", Logico("NFS-e")},
                 {"indcte", Logico("CT-e")},
                 {"indnfcom", Logico("NFCom")},
                 {"rt_tpoper", Rotulo("Oper. Ente Governamental", 25)}},
      // The rank is taken over the whole table before a document's filter; the
      // texts in a Brazilian reader's order on a database of any collation.
      .selectLookup = "select t.rank, t.id, t.descricao, t.posicao from ("
                      "select coalesce(o.posicao, row_number() over (order by o.descricao collate \"pt-BR-x-icu\", "
                      "o.id)) as rank, o.id, o.descricao, o.posicao, o.indnfe, o.indnfse, o.indcte, o.indnfcom "
                      "from tipooperacao o) t order by t.rank, t.descricao collate \"pt-BR-x-icu\", t.id",
      .colunaLookup = "descricao",
      .navegacao = false,
      .criarCadastro = [](TModuloRegistro& m) -> std::unique_ptr<app::forms::TFCadastroRegistro> {
        return std::make_unique<TFCadastroTipoOperacao>(m);
      },
      .criarPesquisa = [](TModuloRegistro& m) -> std::unique_ptr<app::forms::TFPesquisaRegistro> {
        return std::make_unique<TFPesquisaTipoOperacao>(m);
      },
  };
}

void TFuncoesModuloTipoOperacao::Lista_PorDocumento(app::kit::TDBLookupComboBoxC& combo,
                                                    tax::rt::TTipoPesquisaTipoOperacao documento) {
  try {
    TModuloRegistro& modulo = CriarDM();
    // Static because the combo is given its address and goes on using it after this call returns.
    static app::kit::TDataSource fonte;
    ds::Query& q = modulo.QLookup();
    q.Close();
    // Back to the module's text: the document of an earlier binding is not kept.
    q.SetSQL(modulo.Definicao().selectLookup);
    // A null condition means no limit, so the list then holds the operation types of all
    // documents.
    if (const char* condicao = tax::rt::CondicaoPesquisa(documento)) q.AddWhere(condicao);
    q.Open();
    fonte.SetDataSet(&q);
    combo.SetLista(&fonte, "id", "descricao");
    // A combo without a data source keeps its enabled state; one with a source but no field counts
    // as writable.
    if (combo.DataSource() != nullptr) {
      ds::DataField* campo = combo.Campo();
      combo.setEnabled(campo == nullptr || !campo->readOnly());
    }
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Lista_PorDocumento", e, true, false);
  }
}

// Leaves the query closed with its new text, so the caller opens it. Nothing is caught here: a
// failure reaches the caller.
void TFuncoesModuloTipoOperacao::PrepararPesquisa(ds::Query& q, tax::rt::TTipoPesquisaTipoOperacao documento) {
  q.Close();
  q.SetSQL(CriarDM().Definicao().selectPesquisa);
  if (const char* condicao = tax::rt::CondicaoPesquisa(documento)) q.AddWhere(condicao);
}

long long TFuncoesModuloTipoOperacao::Pesquisa(app::kit::TDBLookupComboBoxC& combo,
                                               tax::rt::TTipoPesquisaTipoOperacao documento) {
  try {
    // The callback receives the base form type, so the cast is needed to reach TipoPesquisa, which
    // carries the document to the search form.
    return CriarDM().Pesquisa(combo, [documento](app::forms::TFPesquisaRegistro& f) {
      if (auto* p = dynamic_cast<TFPesquisaTipoOperacao*>(&f)) p->TipoPesquisa = documento;
    });
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Pesquisa", e, true, false);
    // A failure gives the same 0 as a search with no choice; only the log tells them apart.
    return 0;
  }
}

}  // namespace tax::forms
