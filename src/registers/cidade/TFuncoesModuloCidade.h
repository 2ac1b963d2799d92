#pragma once
// The city register: for now the lookup that other registers' edit forms bind
// their city combo with (the name and the state, by name then state).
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

class TFuncoesModuloCidade {
 public:
  static constexpr const char* kModulo = "Cidade";
  static constexpr const char* kTabela = "cidade";
  static constexpr const char* kCampoChave = "codcidade";

  // The lookup rows (codcidade, nomecidade, uf) on the main connection; the
  // state lets a form check what depends on the chosen city's state.
  [[nodiscard]] static platform::dataset::Query& QListaLoockupCidade();
  // Refreshes or opens the lookup and binds the combo to it; the combo is
  // disabled when its bound field is read-only. Errors are logged under "Lista".
  static void Lista(app::kit::TDBLookupComboBoxC& combo);
};

}  // namespace registers
