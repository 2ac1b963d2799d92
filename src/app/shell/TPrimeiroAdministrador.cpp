/*
 * Creates the first login from a password the caller passes in; reading the setting and dropping
 * it are separate steps, so creation never touches the environment itself.
 */
#include "app/shell/TPrimeiroAdministrador.h"


#include "app/shell/TFuncionarios.h"
#include "app/shell/TSegredosAmbiente.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace app {

platform::crypto::SecretText TPrimeiroAdministrador::SenhaConfigurada() {
  return TSegredosAmbiente::Segredo(kVariavel).value_or(platform::crypto::SecretText());
}

void TPrimeiroAdministrador::Esquecer() { TSegredosAmbiente::Esquecer(kVariavel); }

bool TPrimeiroAdministrador::CriarSeNecessario(platform::db::Connection& conexao, const std::string& senha) {
  if (senha.empty()) return false;
  // Opened before the lock, which PostgreSQL holds until the transaction ends, covering both check
  // and insert.
  platform::db::Transaction tx(conexao);
  // The lock keeps a second program from seeing the same empty table.
  (void)conexao.Execute("lock table funcionario in share row exclusive mode");
  // Any row counts, administrator or not: one ordinary user is enough to create nobody.
  if (conexao.Execute("select 1 from funcionario limit 1").rowCount() > 0) {
    tx.Rollback();
    return false;
  }
  (void)TFuncionarios::CriarFuncionario(conexao, "Administrador", kUsuario, senha, true);
  tx.Commit();
  return true;
}

}  // namespace app
