#pragma once
// The secrets this program is handed in its environment (the database
// password, the key of the secrets kept in the database, the first
// administrator's password) leave the environment at start and stay here, in
// memory: whatever a library or the toolkit starts on its own would inherit
// the whole environment, past the filter of TProcesso. Read them through
// Valor(), never getenv.
#include <optional>
#include <string>

namespace app {

class TSegredosAmbiente {
 public:
  static constexpr const char* kSegredos[] = {"PGPASSWORD", "FX_CHAVE_SEGREDOS", "FX_ADMIN_PASSWORD"};

  // Takes the secrets out of the environment, keeping their values. Called
  // first thing in main, before any thread: the environment is not safe to
  // change while another thread reads it.
  static void Recolher();
  // A variable's value: a secret as it was collected, anything else (or a
  // secret before Recolher, as in tests) from the environment. Nothing when
  // unset.
  [[nodiscard]] static std::optional<std::string> Valor(const std::string& nome);
};

}  // namespace app
