#pragma once
// What every register module repeats, from its three constants (module name,
// table, key column), its list SELECT and its edit panel: the list, edit,
// search, history and lookup queries and forms, and the routines Novo,
// Alterar, Excluir, ChamaLista, ChamaCadastro, ChamaHistorico, Pesquisa and
// Lista. A register's own module (TFuncoesModulo<register>, see
// TFuncoesModulo.h) owns one and offers the routines its register has.
//
//   TDefinicaoRegistro d;
//   d.modulo = "Cidade"; d.tabela = "cidade"; d.campoChave = "codcidade";
//   d.select = "select codcidade, nomecidade, uf from cidade";
//   d.colunaDescricao = "nomecidade"; d.rotuloDescricao = "Cidade";
//   d.campos = {{"nomecidade", FieldDeclaration().Label("Cidade").Width(30)}};
//   d.criarPainel = [] { return new PainelCidade; };   // its own .ui
//   TModuloRegistro cidade(d);  cidade.ChamaLista();
//
// The queries follow the program's main connection: a routine run after the
// company was activated again works on the new connection.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "platform/dataset/Query.h"

namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TDBLookupComboBoxC;
class TDataSource;
}  // namespace app::kit

namespace app::forms {

class TFCadastroPadrao;
class TFListaPadrao;
class TFCadastroRegistro;
class TFListaRegistro;
class TFPesquisaRegistro;
class TModuloRegistro;

// Written with designated initializers, in this order; what is left out keeps its default.
struct TDefinicaoRegistro {
  std::string modulo{}, tabela{}, campoChave{};
  // The list's SELECT of the table (no WHERE, no ORDER BY); the edit query adds
  // "where <key> = :<key>".
  std::string select{};
  // Where the edit form or the search form reads other columns than the list
  // (every column to edit; none a search must not carry): their own SELECTs,
  // written as the list's (empty: the list's).
  std::string selectCadastro{}, selectPesquisa{};
  // The order the list and the search open in (an ORDER BY of the list's
  // columns, the module's constant); empty: the server's.
  std::string ordemLista{};
  // The history's descriptive column of the register's table and its label.
  std::string colunaDescricao{}, rotuloDescricao{};
  std::string captionCadastro{}, captionLista{}, captionPesquisa{}, captionHistorico{};
  // The edit form's panel (the register's .ui); its kit controls bind to the edit query.
  std::function<QWidget*()> criarPainel{};
  // Labels, widths and visibility of the fields (applied to every query of the
  // module), as a table and, for what a table cannot say, as a routine.
  std::vector<std::pair<std::string, platform::dataset::FieldDeclaration>> campos{};
  std::function<void(platform::dataset::DataSet&)> declararCampos{};
  // Values of a new row beyond the column defaults (run right after the append).
  std::function<void(platform::dataset::DataSet&)> novoRegistro{};
  // The lookup of other forms' combos: its SELECT (by default the key and the
  // descriptive column of the list's rows, by that column), the column shown
  // (by default colunaDescricao) and the client order of its rows (none).
  std::string selectLookup{}, colunaLookup{}, ordemLookup{};
  // Whether the edit form offers record navigation.
  bool navegacao = true;
  // The edit form's own steps: on showing (after the form's), checks after the
  // required-field and duplicate checks (false stops the save; the check has
  // said why), and what follows a save whose checks passed, whether or not the
  // save itself ran to its end.
  std::function<void(TFCadastroPadrao&)> aoMostrarCadastro{};
  std::function<bool(TFCadastroPadrao&)> verificarCadastro{};
  std::function<void(TFCadastroPadrao&)> aposGravarCadastro{};
  // The main list's own entries (its grid's pop-up menu), added before it shows.
  std::function<void(TFListaPadrao&)> aoCriarLista{};
  // A register's own forms, descendants that add handlers of their own; by
  // default the module's.
  std::function<std::unique_ptr<TFListaRegistro>(TModuloRegistro&)> criarLista{};
  std::function<std::unique_ptr<TFCadastroRegistro>(TModuloRegistro&)> criarCadastro{};
  std::function<std::unique_ptr<TFPesquisaRegistro>(TModuloRegistro&)> criarPesquisa{};
};

// What a caller sets on the search form before it is shown (its own fields).
using TPreparaPesquisa = std::function<void(TFPesquisaRegistro&)>;

// The edit panel of a register from its Designer form (the generated Ui class).
template <class Ui>
std::function<QWidget*()> PainelDe() {
  return [] {
    auto* painel = new QWidget;
    Ui().setupUi(painel);
    return painel;
  };
}

class TModuloRegistro {
 public:
  explicit TModuloRegistro(TDefinicaoRegistro definicao);
  ~TModuloRegistro();

  [[nodiscard]] const TDefinicaoRegistro& Definicao() const { return def_; }
  [[nodiscard]] platform::dataset::Query& QLista();
  [[nodiscard]] platform::dataset::Query& Tab();
  [[nodiscard]] platform::dataset::Query& QPesquisa();
  [[nodiscard]] platform::dataset::Query& QHistorico();
  // The lookup rows (a register may set its parameters and client filter before Lista).
  [[nodiscard]] platform::dataset::Query& QLookup();
  // The data source the lookups are bound to (another control may show a column of it).
  [[nodiscard]] kit::TDataSource& DSLookup() { return *dsLookup_; }
  // The history query of table, key and descriptive column (24-hour clock,
  // "Excluído" for a record deleted since, in time order).
  [[nodiscard]] static std::string SqlHistorico(const std::string& tabela, const std::string& campoChave,
                                                const std::string& colunaDescricao, const std::string& rotulo);
  // That history query with its columns hidden or labelled for the history form.
  [[nodiscard]] static std::unique_ptr<platform::dataset::Query> NovoHistorico(
      platform::db::Connection& conexao, const std::string& tabela, const std::string& campoChave,
      const std::string& colunaDescricao, const std::string& rotuloDescricao);

  // Opens the edit form on a new row / on the list's current row; false when
  // nothing was opened (an empty list for Alterar).
  bool Novo(platform::dataset::DataSet* lista);
  bool Alterar(platform::dataset::DataSet* lista);
  // Asks, then deletes the list's current row with its audit entry (together,
  // or neither: "Não Foi Possível Excluir o Registro Selecionado!"); repositions the list.
  bool Excluir(platform::dataset::DataSet* lista);
  void ChamaLista();
  void ChamaCadastro(platform::dataset::DataSet* lista);
  void ChamaHistorico(platform::dataset::DataSet* lista);
  // The search form; the list (when given) moves to the chosen key. Returns the key (0: none).
  long long Pesquisa(platform::dataset::DataSet* lista, const TPreparaPesquisa& preparar = {});
  // The chosen key goes into the combo, or, when the form's Campo names a
  // column, that column's value of the chosen row.
  long long Pesquisa(kit::TDBLookupComboBoxC& combo, const TPreparaPesquisa& preparar = {});
  // Binds a lookup to the module's rows (refreshed, or opened), showing those a
  // client filter keeps (the datasets' filter language, never SQL; empty: all);
  // the combo is disabled when its own field is read-only. Errors, a filter
  // that does not read among them, are logged under "Lista" and shown.
  void Lista(kit::TDBLookupComboBoxC& combo, const std::string& filtro = {});

  // The edit form's confirm (texts the controls refused, required fields,
  // duplicates, then the save with its audit entry) and cancel.
  bool ConfirmarCadastro(TFCadastroPadrao& formulario, bool fechar);
  void CancelarCadastro(TFCadastroPadrao& formulario);
  // The cancel's steps on an edit query: the pending row or change dropped
  // (a key drawn for a new row is not given back), "Operação Cancelada Com Sucesso!".
  static void DescartaEdicao(const std::string& modulo, const std::string& tabela, platform::dataset::Query& tab,
                             const std::string& campoChave);

  // Called with every window the module creates, before it is shown (tests take pictures here).
  std::function<void(QWidget&)> aoCriarJanela;

 private:
  void CarregarTab(long long chave);
  // Shows the search form; the chosen row's Campo value in valorCampo.
  long long MostrarPesquisa(platform::dataset::DataSet* lista, const TPreparaPesquisa& preparar,
                            std::string& valorCampo);
  void Declarar(platform::dataset::DataSet& d);
  // Points the queries at the main connection when it is another one than before.
  void Conectar();
  platform::dataset::Query& Conectada(platform::dataset::Query& q);
  TDefinicaoRegistro def_;
  std::uint64_t conexao_ = 0;
  std::unique_ptr<platform::dataset::Query> lista_, tab_, pesquisa_, historico_, lookup_;
  std::unique_ptr<kit::TDataSource> dsLookup_;
};

}  // namespace app::forms
