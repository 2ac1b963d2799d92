#pragma once
// The report tables' data module: the queries the report list, search and designer
// edit through, on one connection (the program's main one), the report-level
// routines that do more than one statement, each in one transaction, and the
// statements of the designer's column, filter and sort-key dialogs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/kit/TColunaGrid.h"
#include "platform/dataset/Query.h"

namespace platform::db {
class Connection;
}

namespace app::reports {

class TDMRelatorio {
 public:
  explicit TDMRelatorio(platform::db::Connection& conexao);
  // The one instance of the run, on the main connection (created on first use).
  [[nodiscard]] static TDMRelatorio& CriarDM();

  platform::db::Connection& conexao;
  platform::dataset::Query QListaRelatorio;        // reports of :modulo (cached)
  platform::dataset::Query TabRelatorio;           // the designer's report row (cached)
  platform::dataset::Query TabCampo;               // the report's columns by posicao (written at once)
  platform::dataset::Query QListaFiltro;           // the report's filters
  platform::dataset::Query QListaOrdenacao;        // the report's sort keys by posicao
  platform::dataset::Query QListaCampoCalcular;    // visible integer and float columns by caption
  platform::dataset::Query QListaCamposFiltro;     // columns a filter may use
  platform::dataset::Query QListaCamposOrdenacao;  // visible columns a sort key may use

  void AbreDefinicoesRelatorio(int codrelatorio);
  // Reopens one of the report's lists for codrelatorio.
  void ReabrirLista(platform::dataset::Query& lista, int codrelatorio);
  // The search among the reports of one module.
  [[nodiscard]] std::unique_ptr<platform::dataset::Query> NovaPesquisaRelatorio(const std::string& modulo);

  // A calculated column's heading and formula; nullopt when the report has no such column.
  struct TCampoCalculado {
    std::string caption, formula;
  };
  [[nodiscard]] std::optional<TCampoCalculado> LerCampoCalculado(int codrelatorio, int codrelatoriocampo);
  // True when another column of the report has the heading, in any letter case.
  [[nodiscard]] bool CaptionEmUso(int codrelatorio, int codrelatoriocampo, const std::string& caption);
  // Writes a calculated column (0: a new one after the last, 65 wide, unticked), then
  // refreshes TabCampo onto it when open; returns its code.
  int GravarCampoCalculado(int codrelatorio, int codrelatoriocampo, const std::string& caption,
                           const std::string& formula);

  // A filter's field, operator, default value and field class.
  struct TFiltro {
    std::string campo, filtro, valorpadrao, tipocampo;
  };
  [[nodiscard]] std::optional<TFiltro> LerFiltro(int codrelatorio, int codrelatoriofiltro);
  // Writes a filter (0: a new one) with the field's heading, then refreshes QListaFiltro
  // onto it when open; returns its code.
  int GravarFiltro(int codrelatorio, int codrelatoriofiltro, const TFiltro& filtro, const std::string& caption);

  // A sort key's field and direction.
  struct TOrdenacao {
    std::string campo;
    bool decrescente = false;
  };
  [[nodiscard]] std::optional<TOrdenacao> LerOrdenacao(int codrelatorio, int codrelatorioordenacao);
  // Writes a sort key (0: a new one after the last) with the field's heading, then
  // refreshes QListaOrdenacao onto it when open; returns its code.
  int GravarOrdenacao(int codrelatorio, int codrelatorioordenacao, const TOrdenacao& ordenacao,
                      const std::string& caption);

  // Deletes the current row of a list (TabCampo, QListaFiltro or QListaOrdenacao) and
  // refreshes the list onto the row before it.
  void ExcluirLinha(platform::dataset::DataSet& lista, const std::string& tabela, const std::string& chave);
  // Replaces the report's columns by the grid's, all in one transaction: position =
  // grid index, visible = the column's visibility, width = its width, the field's
  // label, class name, and "R$ 2 Casas Decimais" for a currency float field.
  void CarregaCamposRelatorio(int codrelatorio, const std::vector<kit::TColunaGrid>& colunas,
                              const platform::dataset::DataSet& dadosGrid);
  // Deletes the report row (with its audit entry when asked), its columns, filters and
  // sort keys in one transaction.
  void ExcluirRelatorio(int codrelatorio, bool comRegistro, bool historico);
  // Moves the current row of a list (TabCampo or QListaOrdenacao) one place up or down:
  // the neighbour at posicao ∓ 1 and the row itself in one transaction. Nothing at the
  // ends; across a gap only the row itself moves. False when nothing moved.
  bool Mover(platform::dataset::Query& lista, const std::string& tabela, const std::string& chave, bool subir);
  // visivel of every column of the report set / the unticked ones deleted.
  void MarcarTodos(int codrelatorio, bool visivel);
  void ExcluirNaoMarcados(int codrelatorio);
  // "Totalizar" and " Formatação " apply to float and calculated columns only.
  [[nodiscard]] static bool PermiteTotalizar(const std::string& tipocampo);
  // The operator words offered for a field class, in order.
  [[nodiscard]] static std::vector<std::string> Operadores(const std::string& tipocampo);
};

}  // namespace app::reports
