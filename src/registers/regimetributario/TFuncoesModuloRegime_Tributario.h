#pragma once
// The tax-regime register: for now the lookup of the issuing company's regime
// combo, in name order whatever order the database returns.
// The register's screens extend this module in place.
#include <memory>

namespace platform::dataset {
class Query;
}
namespace app::kit {
class TDBLookupComboBoxC;
class TDataSource;
}  // namespace app::kit

namespace registers {

class TFuncoesModuloRegime_Tributario {
 public:
  static constexpr const char* kModulo = "Regime_Tributário";
  static constexpr const char* kTabela = "regimetributario";
  static constexpr const char* kCampoChave = "codregime";

  // The lookup rows (codregime, nomeregime) on the main connection.
  [[nodiscard]] static platform::dataset::Query& QListaLoockupRegime_Tributario();
  // Refreshes or opens the lookup and binds the combo to it; the combo is
  // disabled when its bound field is read-only. Errors are logged under "Lista".
  static void Lista(app::kit::TDBLookupComboBoxC& combo);
};

}  // namespace registers
