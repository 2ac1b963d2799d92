#pragma once
// The program's main connection and the shared queries on it (what the
// connection data module held): every form query and every data-access object
// of the program works on GetConn(). The connection goes through three states:
// none, connected to the server (its maintenance database, while the company
// list is built), connected to the chosen company database.
//
// Every statement error and lost connection of the main connection is written
// to the error log with a screenshot and shown (routine "Conexao Banco de
// Dados") before the failing operation handles it.
#include <memory>
#include <string>

#include "app/shell/TConfiguracaoBanco.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"

namespace app {

struct TFuncionarioLogado {
  int codfuncionario = 0;
  std::string nome;
  std::string usuario;
  bool administrador = false;
};

class TConexaoPrincipal {
 public:
  [[nodiscard]] static TConexaoPrincipal& Instancia();

  // Connects to the server of the settings (no company yet).
  void ConectarServidor(const TConfiguracaoBanco& configuracao);
  // Connects straight to one database with those parameters (tools, tests,
  // FX_EXTERNAL_DB runs).
  void Conectar(const platform::db::ConnectionParams& parametros);
  // Moves the main connection to the company database. The connection is
  // reopened in place: a reference taken from GetConn() before stays good and
  // then works on the company database. When the new session cannot be opened
  // the program is left unconnected.
  void AtivarBanco(const std::string& banco);
  void Desconectar();
  [[nodiscard]] bool Conectado() const { return aberta_ && conexao_->IsOpen(); }
  // The main connection; throws std::logic_error when it is not open (never
  // opened, or closed by Desconectar or a failed change of database).
  [[nodiscard]] platform::db::Connection& GetConn();
  [[nodiscard]] const platform::db::ConnectionParams& Parametros() const { return parametros_; }
  [[nodiscard]] const TConfiguracaoBanco& Configuracao() const { return configuracao_; }

  // The logged-in user (codfuncionario 0 before the login).
  [[nodiscard]] TFuncionarioLogado& FuncionarioLogado() { return funcionario_; }
  // Code of the user who passed the last administrator authorisation (0: none).
  int CodFuncionarioLiberacao = 0;

  // The issuing company with its city, regime and CRT (cached updates; a new
  // row takes its key from emitente_codemitente_seq when appended).
  [[nodiscard]] platform::dataset::Query& TabEmitente() { return Q(tabEmitente_); }
  // configuracao cross configuracao2 (one row).
  [[nodiscard]] platform::dataset::Query& QConfiguracao() { return Q(qConfiguracao_); }
  // codconfiguracao, ativourtautomatico, ativaregrasreforma of configuracao2 (cached updates).
  [[nodiscard]] platform::dataset::Query& QAtivaRegras() { return Q(qAtivaRegras_); }
  // The backup settings of configuracao (cached updates).
  [[nodiscard]] platform::dataset::Query& TabConfiguracaoBackup() { return Q(tabConfiguracaoBackup_); }
  // The point-of-sale version of the company database (dadospaf); "" when it has none.
  [[nodiscard]] std::string VersaoPdv();

  // The main connection's error event: logs the error with a screenshot of the
  // windows as they stood, and returns. It shows nothing: the step that met
  // the error tells the clerk (or the application's last-resort handler does,
  // for what no step catches), so one failed action is one message.
  static void DBPostgresError(const std::exception& erro);

 private:
  TConexaoPrincipal();
  void Abrir(const platform::db::ConnectionParams& parametros);

  TConfiguracaoBanco configuracao_;
  platform::db::ConnectionParams parametros_;
  // Made at the first connection and never replaced, so that no reference to it dangles.
  std::unique_ptr<platform::db::Connection> conexao_;
  bool aberta_ = false;
  TFuncionarioLogado funcionario_;
  // The queries exist from the first connection on and are rebound to each new one.
  static platform::dataset::Query& Q(const std::unique_ptr<platform::dataset::Query>& q);
  std::unique_ptr<platform::dataset::Query> tabEmitente_, qConfiguracao_, qAtivaRegras_, tabConfiguracaoBackup_;
};

// The main connection (what every data-access object is created on).
[[nodiscard]] inline platform::db::Connection& GetConn() { return TConexaoPrincipal::Instancia().GetConn(); }

}  // namespace app
