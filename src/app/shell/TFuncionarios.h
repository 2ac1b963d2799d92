#pragma once
// Users of a company database (table funcionario) and their passwords. The
// password column holds a salted PBKDF2 hash (platform::crypto::PasswordHash);
// a password still stored in clear (rows of older databases) is accepted once
// and replaced by its hash at that good login. The column is never selected for
// display: only this service reads it.
#include <optional>
#include <string>

#include "app/shell/TConexaoPrincipal.h"

namespace platform::db {
class Connection;
}

namespace app {

struct TFuncionarioConferido {
  int codfuncionario = 0;
  std::string nome;
  std::string usuario;
  bool administrador = false;
  bool inativo = false;
};

class TFuncionarios {
 public:
  // The user whose name matches exactly (case-sensitive) and whose password is
  // right; nullopt otherwise (also for an unknown user).
  [[nodiscard]] static std::optional<TFuncionarioConferido> ConferirPorUsuario(platform::db::Connection& conexao,
                                                                              const std::string& usuario,
                                                                              const std::string& senha);
  // The same by user code (administrator authorisation).
  [[nodiscard]] static std::optional<TFuncionarioConferido> ConferirPorCodigo(platform::db::Connection& conexao,
                                                                             int codfuncionario, const std::string& senha);
  // Creates a user with a hashed password; returns the new codfuncionario.
  static int CriarFuncionario(platform::db::Connection& conexao, const std::string& nome, const std::string& usuario,
                              const std::string& senha, bool administrador);
  static void AlterarSenha(platform::db::Connection& conexao, int codfuncionario, const std::string& senha);

  // The login's check: on success the user becomes the logged-in user of the
  // main connection.
  [[nodiscard]] static bool Login(const std::string& usuario, const std::string& senha);

 private:
  static std::optional<TFuncionarioConferido> Conferir(platform::db::Connection& conexao, const char* filtro,
                                                       const platform::db::Value& chave, const std::string& senha);
};

}  // namespace app
