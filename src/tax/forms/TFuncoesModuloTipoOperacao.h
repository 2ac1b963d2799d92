#pragma once
// The operation types (table tipooperacao): the full register (list, edit,
// search, history, delete), the pick lists of one document's operation types
// (by position, else by the description's rank over the whole table) and the
// search limited to one document. An operation type is for exactly one
// document model, which the edit form keeps.
#include "app/forms/TFuncoesModulo.h"
#include "tax/rt/TTipoPesquisaTipoOperacao.h"

namespace platform::dataset {
class Query;
}

namespace tax::forms {

class TFuncoesModuloTipoOperacao : public app::forms::TRotinasCadastro<TFuncoesModuloTipoOperacao>,
                                   public app::forms::TRotinasLista<TFuncoesModuloTipoOperacao> {
 public:
  static constexpr const char* kModulo = "Tipo Operação";
  static constexpr const char* kTabela = "tipooperacao";
  static constexpr const char* kCampoChave = "id";

  // Queries, labels, captions and the forms of the register.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  using TRotinasLista::Pesquisa;

  // Binds a combo to the operation types of that document (every one for
  // tpoTodos), each shown by its description, ordered by position, else by
  // the description's rank over the whole table (ties by description, then
  // key). A combo whose field is read-only is disabled.
  static void Lista_PorDocumento(app::kit::TDBLookupComboBoxC& combo, tax::rt::TTipoPesquisaTipoOperacao documento);
  // The search query as the search form shows it: the module's own text
  // again, limited to that document's operation types.
  static void PrepararPesquisa(platform::dataset::Query& q, tax::rt::TTipoPesquisaTipoOperacao documento);
  // The search of that document's operation types for a combo; the chosen key
  // goes into the combo and its field. Returns it (0: none).
  static long long Pesquisa(app::kit::TDBLookupComboBoxC& combo, tax::rt::TTipoPesquisaTipoOperacao documento);
};

}  // namespace tax::forms
