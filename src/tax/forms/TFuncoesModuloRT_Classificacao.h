#pragma once
// The reform tax classifications (table rt_cclasstrib), read-only, and what the
// document screens take from them: the lookup lists of the classifications a
// document model may use (each with "Não Informado" first), the classification
// search for a lookup, and the opening of a classification's legislation link.
#include <string>

#include "tax/forms/TRotinasConsultaRT.h"
#include "tax/rt/TTipoPesquisaCClassTrib.h"

namespace platform::dataset {
class Query;
}

namespace app::kit {
class TDBLookupComboBoxC;
class TDBMemoC;
}  // namespace app::kit

namespace tax::forms {

class TFuncoesModuloRT_Classificacao : public TRotinasConsultaRT<TFuncoesModuloRT_Classificacao> {
 public:
  static constexpr const char* kModulo = "RT Classificação";
  static constexpr const char* kTabela = "rt_cclasstrib";
  static constexpr const char* kCampoChave = "id";

  // Queries, labels, captions, the view panel and the search form of the module.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  // The search from the list: every classification whose CST is known.
  using TRotinasConsultaRT::Pesquisa;

  // Bind a combo (and a read-only memo showing the chosen text, when given)
  // to the classifications of one document, read again from the table: the
  // combo keeps its classification when the list holds it and shows "Não
  // Informado" otherwise, without writing its field.
  static void Lista_CTE(app::kit::TDBLookupComboBoxC& combo, app::kit::TDBMemoC* memo = nullptr);
  static void Lista_CTEOs(app::kit::TDBLookupComboBoxC& combo, app::kit::TDBMemoC* memo = nullptr);
  // The NF-e list leaves out the product's own classification (none when blank).
  static void Lista_NFe(app::kit::TDBLookupComboBoxC& combo, app::kit::TDBMemoC* memo,
                        const std::string& cclasstribproduto);
  static void Lista_NFCom(app::kit::TDBLookupComboBoxC& combo, app::kit::TDBMemoC* memo = nullptr);
  static void Lista_NFSe(app::kit::TDBLookupComboBoxC& combo, app::kit::TDBMemoC* memo = nullptr);

  // The classification search for a combo (see TFPesquisaRT_Classificacao);
  // the chosen code goes into the combo and its field. Nothing opens for a
  // combo whose field is read-only. Returns the chosen row's key (0: none).
  static long long Pesquisa(app::kit::TDBLookupComboBoxC& combo, tax::rt::TTipoPesquisaCClassTrib tipo,
                            bool indtribregular, bool indestornocred, bool indtransfcred, bool indajustecompet,
                            bool indcredpresibszfm, const std::string& CClassTribIgnorar);

  // The search query as the classification search shows it: the module's own
  // text again (no condition of an earlier search stays), then the condition
  // of the document, an exclusion for each indicator that is false, and the
  // code to ignore (bound, when not blank).
  static void PrepararPesquisa(platform::dataset::Query& q, tax::rt::TTipoPesquisaCClassTrib tipo,
                               bool indtribregular, bool indestornocred, bool indtransfcred, bool indajustecompet,
                               bool indcredpresibszfm, const std::string& CClassTribIgnorar);

  // The view's legislation button: opens the shown classification's link.
  static void btnAbrirLegislacaoClick();
};

}  // namespace tax::forms
