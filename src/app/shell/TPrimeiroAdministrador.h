#pragma once
// The first administrator of a new company database. A database whose
// funcionario table is empty after the schema update cannot be logged into, so
// the program creates the user "admin" (administrador true) with the password
// of the setting FX_ADMIN_PASSWORD (scripts/run draws one with its data
// folder). Without the setting nobody is created; the password is hashed like
// every other and never logged.
#include <string>

#include "platform/crypto/SecretText.h"

namespace platform::db {
class Connection;
}

namespace app {

class TPrimeiroAdministrador {
 public:
  static constexpr const char* kVariavel = "FX_ADMIN_PASSWORD";
  static constexpr const char* kUsuario = "admin";

  // The setting's value, empty when it is not set or was dropped.
  [[nodiscard]] static platform::crypto::SecretText SenhaConfigurada();
  // Drops the setting's value: once the login is through, or the
  // administrator made, it is needed no more in this run.
  static void Esquecer();
  // Creates the administrator when funcionario has no row and senha is not
  // empty; true when it was created. Two programs starting at once create one.
  [[nodiscard]] static bool CriarSeNecessario(platform::db::Connection& conexao, const std::string& senha);
};

}  // namespace app
