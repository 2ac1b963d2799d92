#pragma once
// The CFOP register: the fiscal operation codes with their nature of
// operation and the tax, stock, finance and SPED settings of each. Its lookup
// and search are narrowed by the kind of operation the caller wants (the CT-e
// screens offer outgoing codes only).
#include <functional>
#include <string>

#include "app/forms/TFuncoesModulo.h"

namespace registers {

enum class TTipoCFOP { TCfPDV, TCfEntrada, TCfSaida, TCfTodos };

class TFuncoesModuloCFOP : public app::forms::TRotinasCadastro<TFuncoesModuloCFOP>,
                           public app::forms::TRotinasLista<TFuncoesModuloCFOP> {
 public:
  static constexpr const char* kModulo = "CFOP";
  static constexpr const char* kTabela = "cfop";
  static constexpr const char* kCampoChave = "codcfop";

  // Queries, labels, captions, the edit panel and its handlers.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  // The condition a kind adds to the lookup's and the search's WHERE clause
  // (a fixed text; empty for TCfTodos).
  [[nodiscard]] static std::string CondicaoTipo(TTipoCFOP tipo);

  // Binds a CFOP combo to the codes of that kind, each shown as its code,
  // " - " and its nature of operation, in that text's order.
  static void Lista(app::kit::TDBLookupComboBoxC& combo, TTipoCFOP tipo);
  // The search form over the codes of that kind; the list (when given) moves
  // to the chosen code / the chosen key goes into the combo. Returns it (0: none).
  static long long Pesquisa(platform::dataset::DataSet* lista, TTipoCFOP tipo);
  static long long Pesquisa(app::kit::TDBLookupComboBoxC& combo, TTipoCFOP tipo);
  // The list form's search offers every code.
  static long long Pesquisa(platform::dataset::DataSet* lista) { return Pesquisa(lista, TTipoCFOP::TCfTodos); }

  // The issuing company's tax regime name ("" when there is none), which
  // decides whether the specific-taxation tab is offered.
  [[nodiscard]] static std::string NomeRegimeEmitente();

  // The chart-of-accounts lookup and search of the edit form's account combo,
  // given by the program's composition (the edit form leaves the combo unbound
  // without them).
  static std::function<void(app::kit::TDBLookupComboBoxC&)> ListaPlanoConta;
  static std::function<long long(app::kit::TDBLookupComboBoxC&)> PesquisaPlanoConta;
};

}  // namespace registers
