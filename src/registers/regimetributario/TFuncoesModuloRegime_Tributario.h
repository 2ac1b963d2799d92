#pragma once
// The tax-regime register: no list, history or delete. The issuing-company
// form binds its regime combo with Lista and opens Pesquisa from the combo's
// search button, whose "Novo" and "Alterar" open the edit form. Every routine
// logs its own errors under the module and table below and returns normally.
namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TDBLookupComboBoxC;
}
namespace app::forms {
class TModuloRegistro;
class TFCadastroPadrao;
}  // namespace app::forms

namespace registers {

class TFuncoesModuloRegime_Tributario {
 public:
  static constexpr const char* kModulo = "Regime_Tributário";
  static constexpr const char* kTabela = "regimetributario";
  static constexpr const char* kCampoChave = "codregime";

  // The register's queries and forms, made on first use and kept to the end.
  static app::forms::TModuloRegistro& CriarDM();

  static void ChamaCadastro(platform::dataset::DataSet* lista);
  static bool Novo(platform::dataset::DataSet* lista);
  static bool Alterar(platform::dataset::DataSet* lista);
  static bool ConfirmarCadastro(app::forms::TFCadastroPadrao& formulario, bool fechar);
  static void CancelarCadastro(app::forms::TFCadastroPadrao& formulario);
  // The search form for a regime combo (nothing opens when the combo's field is
  // read-only); the chosen regime goes into the combo. Returns its key (0: none).
  static long long Pesquisa(app::kit::TDBLookupComboBoxC& combo);
  // Binds a regime combo: the regimes by name, whatever order the database returns.
  static void Lista(app::kit::TDBLookupComboBoxC& combo);
};

}  // namespace registers
