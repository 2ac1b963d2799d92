#pragma once
// The secrets this program is handed in its environment (the database
// password, the key of the secrets kept in the database, the first
// administrator's password) leave the environment at start and stay here, in
// memory, until what needs each has it: whatever a library or the toolkit
// starts on its own would inherit the whole environment, past the filter of
// TProcesso, and any process of the same account reads the environment the
// program was started with in /proc/<pid>/environ. Read them through
// Segredo(), never getenv.
#include <optional>
#include <string_view>

#include "platform/crypto/SecretText.h"

namespace app {

class TSegredosAmbiente {
 public:
  static constexpr const char* kSegredos[] = {"PGPASSWORD", "FX_CHAVE_SEGREDOS", "FX_ADMIN_PASSWORD"};

  // Takes the secrets out of the environment, keeping their values, and
  // overwrites each value where it stood: in the block the kernel shows as
  // /proc/<pid>/environ (which unsetenv leaves as it was) and in a copy
  // setenv made. Called first thing in main, before any thread: the
  // environment is not safe to change while another thread reads it.
  static void Recolher();
  // A secret's value as collected, until it is dropped; a variable never
  // collected (tests) from the environment. Nothing when unset or dropped.
  [[nodiscard]] static std::optional<platform::crypto::SecretText> Segredo(std::string_view nome);
  // Drops a collected secret, its bytes overwritten, once what needs it has
  // its own copy or nothing will need it again.
  static void Esquecer(std::string_view nome);
};

}  // namespace app
