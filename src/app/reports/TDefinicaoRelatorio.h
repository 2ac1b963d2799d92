#pragma once
// A stored user report as the runner reads it: the report row, its visible columns in
// print order, its filters and its sort keys (tables relatorio, relatoriocampo,
// relatoriofiltro, relatorioordenacao).
#include <optional>
#include <string>
#include <vector>

namespace platform::db {
class Connection;
}

namespace app::reports {

struct TCampoRelatorio {
  int codrelatoriocampo = 0;
  std::string campo;  // empty for a calculated column
  std::string caption;
  int posicao = 0;
  bool visivel = false;
  double largura = 0;
  bool totalizar = false;
  std::string tipocampo;  // field class name or "Calculado"
  std::string alinhamento = "Esquerda";
  std::string formula;
  std::string formato = "Nenhuma";
  [[nodiscard]] bool Calculado() const { return tipocampo == "Calculado"; }
};

struct TFiltroRelatorio {
  int codrelatoriofiltro = 0;
  std::string filtro;  // operator word
  std::string campo;
  std::string caption;
  std::string valorpadrao;
  std::string tipocampo;
};

struct TOrdenacaoRelatorio {
  std::string campo;
  std::string caption;
  bool decrescente = false;
  int posicao = 0;
};

struct TDefinicaoRelatorio {
  int codrelatorio = 0;
  std::string nomerelatorio;
  std::string modulo;
  std::string orientacao = "Retrato";
  std::optional<int> numerorelatorio;
  int tamanhofonte = 10;
  bool zebrado = true;
  std::vector<TCampoRelatorio> campos;  // visible ones, by posicao
  std::vector<TFiltroRelatorio> filtros;
  std::vector<TOrdenacaoRelatorio> ordenacoes;  // by posicao
  // The visible integer and float columns a formula may name, by caption.
  std::vector<TCampoRelatorio> camposCalculo;

  // Only exactly "Retrato" prints portrait.
  [[nodiscard]] bool Paisagem() const { return orientacao != "Retrato"; }
  // The client sort text of the sort keys: "campo desc, campo2"; empty without keys.
  [[nodiscard]] std::string TextoOrdenacao() const;

  // Reads the report of that key; throws std::runtime_error when it does not exist.
  [[nodiscard]] static TDefinicaoRelatorio Carregar(platform::db::Connection& conexao, int codrelatorio);
};

}  // namespace app::reports
