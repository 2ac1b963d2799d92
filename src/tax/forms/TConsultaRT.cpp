/*
 * Builds the shared parts of the read-only modules: column declarations, form factories,
 * write-refusing handlers and the opening of the view. Coluna is the base for Logico, which only
 * adds its width and texts. SomenteLeitura works on a definition, whereas Proteger and Alterar
 * need a live module and act on its query.
 */
#include "tax/forms/TConsultaRT.h"

#include <QString>
#include <algorithm>
#include <exception>

#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Query.h"
#include "tax/forms/TFCadastroRT.h"
#include "tax/forms/TFListaRT.h"
#include "tax/forms/TFPesquisaRT.h"

namespace tax::forms {

namespace ds = platform::dataset;
namespace db = platform::db;
using app::forms::TModuloRegistro;

TConsultaRT::Campo TConsultaRT::Coluna(std::string campo, std::string rotulo, int largura) {
  ds::FieldDeclaration d;
  // Never narrower than its title, which the grid would otherwise cut.
  if (largura > 0) d.Width(std::max(largura, static_cast<int>(QString::fromStdString(rotulo).size())));
  // The label is moved away here, so its length had to be read first. QString counts "Código" as 6
  // where the UTF-8 string has 7 bytes; a requested width of 4 thus becomes 6.
  d.Label(std::move(rotulo)).ReadOnly(true);
  return {std::move(campo), d};
}

TConsultaRT::Campo TConsultaRT::Logico(std::string campo, std::string rotulo) {
  // As wide as its title: "Sim" / "Não" would leave most of a long title cut.
  const int largura = std::max(5, static_cast<int>(QString::fromStdString(rotulo).size()));
  auto c = Coluna(std::move(campo), std::move(rotulo), largura);
  c.second.BooleanTexts("Sim", "Não");
  return c;
}

TConsultaRT::Campo TConsultaRT::Chave() { return {"id", ds::FieldDeclaration().Visible(false).ReadOnly(true)}; }

std::string TConsultaRT::DataTexto(const std::string& coluna, const std::string& nome) {
  return "cast(to_char(" + coluna + ", 'DD/MM/YYYY') as varchar(10)) as " + nome;
}

app::forms::TDefinicaoRegistro TConsultaRT::SomenteLeitura(app::forms::TDefinicaoRegistro d) {
  d.navegacao = true;
  d.criarLista = [](TModuloRegistro& m) -> std::unique_ptr<app::forms::TFListaRegistro> {
    return std::make_unique<TFListaRT>(m);
  };
  d.criarCadastro = [](TModuloRegistro& m) -> std::unique_ptr<app::forms::TFCadastroRegistro> {
    return std::make_unique<TFCadastroRT>(m);
  };
  // Unlike the list and view factories, which are replaced unconditionally, this one is only
  // filled in when empty.
  if (!d.criarPesquisa)
    d.criarPesquisa = [](TModuloRegistro& m) -> std::unique_ptr<app::forms::TFPesquisaRegistro> {
      return std::make_unique<TFPesquisaRT>(m);
    };
  return d;
}

void TConsultaRT::Proteger(TModuloRegistro& modulo) {
  const std::string texto = modulo.Definicao().modulo + ": somente consulta; a tabela vem da atualização oficial.";
  // Captures the text by value because the handlers outlive this call; throwing is what stops the
  // operation.
  auto recusar = [texto](ds::DataSet&) { throw ds::DataSetError(texto); };
  ds::Query& tab = modulo.Tab();
  tab.events.beforeEdit = recusar;
  tab.events.beforeInsert = recusar;
  tab.events.beforeDelete = recusar;
}

void TConsultaRT::Alterar(TModuloRegistro& modulo, ds::DataSet* lista) {
  const auto& d = modulo.Definicao();
  try {
    if (lista == nullptr || !lista->Active() || lista->IsEmpty()) return;
    ds::Query& tab = modulo.Tab();
    tab.Close();
    // The key is set while the query is closed, so that Open fetches the row the list stands on.
    tab.Params().Set(d.campoChave, db::Value(static_cast<std::int64_t>(lista->FieldByName(d.campoChave).AsInteger())));
    tab.Open();
    modulo.ChamaCadastro(lista);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(d.modulo, d.tabela, "Alterar", e, true, false);
  }
}

}  // namespace tax::forms
