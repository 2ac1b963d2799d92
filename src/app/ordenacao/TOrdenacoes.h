#pragma once
// The users' saved orderings of a module's lists (tables ordenacao and
// ordenacaocampo): an ordering has a name, unique across all modules, and its
// columns in order, each ascending or descending; applying it sorts the rows
// already loaded (the list query is not run again) and moves to the first or
// the last row. The list and search forms offer the module's orderings in
// their "Ordenação Personalizada" choice and remember the one in force per
// user; the screens that edit orderings save through the routines here.
#include <memory>
#include <string>

namespace platform::db {
class Connection;
}
namespace platform::dataset {
class DataSet;
class Query;
}  // namespace platform::dataset

namespace app {

class TOrdenacoes {
 public:
  static constexpr const char* kModulo = "Ordenacao";
  static constexpr const char* kTabela = "ordenacao";
  static constexpr const char* kModuloCampos = "Campos_Ordenacao";
  static constexpr const char* kTabelaCampos = "ordenacaocampo";

  // The sort text of the ordering: per column in position order a blank, the
  // field, " DESC" when descending, and " ," between columns
  // (" nome DESC , codcidade"); empty when it has no column.
  [[nodiscard]] static std::string TextoOrdenacao(platform::db::Connection& conexao, int codordenacao);
  // Only for a key above 0 with columns: dados takes the sort text, moves to
  // its first row (posicionaInicio) or its last, and the key becomes the one in
  // force. True when it sorted.
  static bool AplicaOrdenacao(platform::db::Connection& conexao, int codigo, bool posicionaInicio,
                              platform::dataset::DataSet& dados, int& codigoEmVigor);
  // The choice query of a form: codordenacao, nomeordenacao,
  // posicionainiciolista of the module's orderings (parameter modulo).
  [[nodiscard]] static std::unique_ptr<platform::dataset::Query> NovaEscolha(platform::db::Connection& conexao);
  // Reloads the module's orderings into the choice and applies the one in
  // force again; a remembered ordering deleted since is forgotten. Returns the
  // key the choice shows (0: none).
  static int CarregaOrdenacoesModulo(const std::string& modulo, platform::dataset::Query& escolha,
                                     platform::dataset::DataSet& dados, int& codigoEmVigor);

  // The list of a module's orderings (parameter modulo) and the list of an
  // ordering's columns in position order (parameter codordenacao).
  [[nodiscard]] static std::unique_ptr<platform::dataset::Query> NovaListaOrdenacao(platform::db::Connection& conexao);
  [[nodiscard]] static std::unique_ptr<platform::dataset::Query> NovaListaCampos(platform::db::Connection& conexao);
  // Edit queries (cached updates, keys drawn from their sequences on append).
  [[nodiscard]] static std::unique_ptr<platform::dataset::Query> NovaTabOrdenacao(platform::db::Connection& conexao);
  [[nodiscard]] static std::unique_ptr<platform::dataset::Query> NovaTabCampos(platform::db::Connection& conexao);
  // Saves an ordering being inserted or edited: the name must be unique
  // (ignoring case, whatever the module), then the change and its audit entry.
  [[nodiscard]] static bool GravarOrdenacao(platform::dataset::Query& tab, platform::dataset::DataSet* lista);
  // Saves a column: a field may appear once per ordering.
  [[nodiscard]] static bool GravarCampo(platform::dataset::Query& tab, platform::dataset::DataSet* lista);
  // Deletes the row of the edit query with its audit entry; an ordering that
  // still has columns is refused with the alert of the deletion.
  [[nodiscard]] static bool ExcluirOrdenacao(platform::dataset::Query& tab);
  [[nodiscard]] static bool ExcluirCampo(platform::dataset::Query& tab);

  // The highest position of the ordering plus 1 (1 when none above 0).
  [[nodiscard]] static int ProximaPosicao(platform::db::Connection& conexao, int codordenacao);
  // Move a column one place up or down among its ordering's columns (a gap
  // left by a deleted column moves only this column). Both statements of a
  // move run in one transaction. False when it is already first or last.
  static bool SubirCampo(platform::db::Connection& conexao, int codordenacaocampo);
  static bool DescerCampo(platform::db::Connection& conexao, int codordenacaocampo);
};

}  // namespace app
