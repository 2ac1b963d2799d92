/*
 * Describes the city register to the form framework and finds a city's key from its municipality
 * code. Definicao supplies the list and lookup queries with their labels. The two
 * CodcidadeMunicipio overloads share one query: the one without a connection calls the other on
 * the main connection and turns a failure into 0.
 */
#include "registers/cidade/TFuncoesModuloCidade.h"

#include <exception>

#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "ui_PainelCadastroCidade.h"

namespace registers {

namespace ds = platform::dataset;

// The lookup shows "Santos" in "SP" as "Santos - SP", and a missing name or state as an empty part
// instead of a null text. Its select carries its own order by, so a condition cannot simply be
// appended to it; codcidade comes last there to fix the order of equal names in one state.
app::forms::TDefinicaoRegistro TFuncoesModuloCidade::Definicao() {
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = "select cid.codcidade, cid.nomecidade, cid.uf, cid.codigomunicipio, cid.exterior, cid.regiao "
                "from cidade cid",
      // The history shows the record's own code, or "Excluído" once it is gone.
      .ordemLista = "nomecidade, uf",
      .colunaDescricao = "codcidade",
      .rotuloDescricao = "Código",
      .captionCadastro = "Cadastro Cidade",
      .captionLista = "Lista Cidade",
      .captionPesquisa = "Pesquisa Cidade",
      .captionHistorico = "Histórico Cidade",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroCidade>(),
      .campos = {{"codcidade", ds::FieldDeclaration().Label("Código").Width(8)},
                 {"nomecidade", ds::FieldDeclaration().Label("Cidade").Width(35)},
                 {"uf", ds::FieldDeclaration().Label("UF").Width(4)},
                 {"codigomunicipio", ds::FieldDeclaration().Label("Código IBGE").Width(11)},
                 {"exterior", ds::FieldDeclaration().Label("Exterior").Width(8).BooleanTexts("Sim", "Não")},
                 {"regiao", ds::FieldDeclaration().Label("Região").Width(14)}},
      .selectLookup = "select cid.codcidade, "
                      "cast(coalesce(cid.nomecidade, '') || ' - ' || coalesce(cid.uf, '') as varchar(43)) as nomecidade, "
                      // The state lets a form check what depends on the chosen city's state.
                      // In a Brazilian reader's order ("Água Boa" among the A's) on a
                      // database of any collation.
                      "cid.uf from cidade cid "
                      "order by cid.nomecidade collate \"pt-BR-x-icu\", cid.uf, cid.codcidade",
      .colunaLookup = "nomecidade",
  };
}

// With keys 12 and 40 on the same code the ordering makes the answer 12 every time. Errors are not
// caught, so a caller inside a transaction learns that its statement failed.
int TFuncoesModuloCidade::CodcidadeMunicipio(platform::db::Connection& conexao, int codigomunicipio) {
  const auto r = conexao.Execute(
      "select codcidade from cidade where codigomunicipio = :codigomunicipio order by codcidade limit 1",
      {{"codigomunicipio", codigomunicipio}});
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? 0 : static_cast<int>(r.field(0, 0).AsInt64());
}

// Here 0 means either no such city or a failed query; a caller that must tell them apart needs the
// overload taking a connection.
int TFuncoesModuloCidade::CodcidadeMunicipio(int codigomunicipio) {
  try {
    return CodcidadeMunicipio(app::GetConn(), codigomunicipio);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "CodcidadeMunicipio", e, true, false);
    return 0;
  }
}

}  // namespace registers
