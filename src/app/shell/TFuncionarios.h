#pragma once
// Users of a company database (table funcionario) and their passwords. The
// password column holds a salted PBKDF2 hash (platform::crypto::PasswordHash);
// a password still stored in clear (rows of older databases) is accepted once
// and replaced by its hash at that good login. The column is never selected for
// display: only this service reads it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/TConexaoPrincipal.h"

namespace platform::db {
class Connection;
}

namespace app {

// A user as the authorisation window lists them.
struct TFuncionarioListado {
  int codfuncionario = 0;
  std::string nome;
};

// What a login attempt came to.
enum class TResultadoLogin { Entrou, UsuarioNaoInformado, SenhaNaoInformada, Recusado, Inativo };

struct TFuncionarioConferido {
  int codfuncionario = 0;
  std::string nome;
  std::string usuario;
  bool administrador = false;
  bool inativo = false;
};

class TFuncionarios {
 public:
  static constexpr const char* kUsuarioNaoInformado = "Usuário não informado";
  static constexpr const char* kSenhaNaoInformada = "Senha não informada";
  static constexpr const char* kUsuarioInativo = "Usuário inativo.";
  static constexpr const char* kRecusado = "Senha ou Usuário incorreto, por favor tente novamente.";

  // The user whose name matches exactly (case-sensitive) and whose password is
  // right; nullopt otherwise (also for an unknown user, an empty password
  // given or stored). A refusal takes one password hash check whether the
  // user exists or not, so its time tells nothing about the user.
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

  // The users an authorisation may name, by name: administrators only, or
  // everyone; inactive users left out when configuracao says to hide them.
  [[nodiscard]] static std::vector<TFuncionarioListado> ListaAutorizadores(platform::db::Connection& conexao,
                                                                          bool somenteAdministradores);
  // One operacaoadm row: the form, the operation, the authorising user and the
  // current date and time.
  static void RegistraOperacaoAdm(platform::db::Connection& conexao, std::string_view formulario,
                                  std::string_view operacao, int codusuario);

  // The login's check: a blank user name (or one of blanks only) and an empty
  // password are refused before the database is asked; an inactive user with
  // the right password is refused as such. On Entrou the user becomes the
  // logged-in user of the main connection.
  [[nodiscard]] static TResultadoLogin Entrar(const std::string& usuario, const std::string& senha);
  // The message of a refusal ("" for Entrou).
  [[nodiscard]] static const char* Mensagem(TResultadoLogin resultado);
  // The blank-field part of Entrar alone (Entrou when both are filled), for a
  // window that checks them before opening the company.
  [[nodiscard]] static TResultadoLogin Preenchimento(const std::string& usuario, const std::string& senha);
  // Entrar answering only whether the user got in.
  [[nodiscard]] static bool Login(const std::string& usuario, const std::string& senha);

 private:
  static std::optional<TFuncionarioConferido> Conferir(platform::db::Connection& conexao, const char* filtro,
                                                       const platform::db::Value& chave, const std::string& senha);
};

}  // namespace app
