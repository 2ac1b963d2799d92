#pragma once
// What every register module repeats, from its three constants (module name,
// table, key column), its list SELECT and its edit panel: the list, edit,
// search and history queries and forms, and the routines Novo, Alterar,
// Excluir, ChamaLista, ChamaCadastro, ChamaHistorico, Pesquisa and Lista.
//
//   TDefinicaoRegistro d;
//   d.modulo = "Cidade"; d.tabela = "cidade"; d.campoChave = "codcidade";
//   d.select = "select codcidade, nomecidade, uf from cidade";
//   d.colunaDescricao = "nomecidade"; d.rotuloDescricao = "Cidade";
//   d.criarPainel = [] { return new PainelCidade; };   // its own .ui
//   TModuloRegistro cidade(d);  cidade.ChamaLista();
#include <functional>
#include <memory>
#include <string>

#include "platform/dataset/Query.h"

class QWidget;

namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TDBLookupComboBoxC;
class TDataSource;
}  // namespace app::kit

namespace app::forms {

class TFCadastroPadrao;

struct TDefinicaoRegistro {
  std::string modulo, tabela, campoChave;
  // The list's SELECT of the table (no WHERE, no ORDER BY); the edit query adds
  // "where <key> = :<key>".
  std::string select;
  // The history's descriptive column of the register's table and its label.
  std::string colunaDescricao, rotuloDescricao;
  std::string captionCadastro, captionLista, captionPesquisa, captionHistorico;
  // The edit form's panel (the register's .ui); its kit controls bind to the edit query.
  std::function<QWidget*()> criarPainel;
  // Labels, widths and visibility of the fields (applied to every query of the module).
  std::function<void(platform::dataset::DataSet&)> declararCampos;
  // Whether the edit form offers record navigation.
  bool navegacao = true;
};

class TModuloRegistro {
 public:
  explicit TModuloRegistro(TDefinicaoRegistro definicao);
  ~TModuloRegistro();

  [[nodiscard]] const TDefinicaoRegistro& Definicao() const { return def_; }
  [[nodiscard]] platform::dataset::Query& QLista();
  [[nodiscard]] platform::dataset::Query& Tab();
  [[nodiscard]] platform::dataset::Query& QPesquisa();
  [[nodiscard]] platform::dataset::Query& QHistorico();
  // The history query of table, key and descriptive column (24-hour clock,
  // "Excluído" for a record deleted since, newest first).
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
  // Asks, then deletes the list's current row with its audit entry; repositions the list.
  bool Excluir(platform::dataset::DataSet* lista);
  void ChamaLista();
  void ChamaCadastro(platform::dataset::DataSet* lista);
  void ChamaHistorico(platform::dataset::DataSet* lista);
  // The search form; the list (when given) moves to the chosen key. Returns the key (0: none).
  long long Pesquisa(platform::dataset::DataSet* lista);
  long long Pesquisa(kit::TDBLookupComboBoxC& combo);
  // Binds a lookup to the module's rows (key and descriptive column).
  void Lista(kit::TDBLookupComboBoxC& combo);

  // The edit form's confirm and cancel.
  bool ConfirmarCadastro(TFCadastroPadrao& formulario, bool fechar);
  void CancelarCadastro(TFCadastroPadrao& formulario);

  // Called with every window the module creates, before it is shown (tests take pictures here).
  std::function<void(QWidget&)> aoCriarJanela;

 private:
  void CarregarTab(long long chave);
  void Declarar(platform::dataset::DataSet& d);
  TDefinicaoRegistro def_;
  std::unique_ptr<platform::dataset::Query> lista_, tab_, pesquisa_, historico_, lookup_;
  std::unique_ptr<kit::TDataSource> dsLookup_;
};

}  // namespace app::forms
