#pragma once
// Brings a company database's schema up to date with the scripts the program
// carries (ScriptsEsquema: a script's position is its version). The version
// reached is kept in configuracao.versaobanco; a database without that table
// counts as before script 0. Pending scripts run in order from the stored
// version + 1; inside a script a failing statement is written to the error log
// (script, statement, SQLSTATE) and skipped, and after each script its version
// is recorded, so an interrupted update resumes where it stopped. Then, and
// also when no script was pending, the foreign keys the scripts added NOT
// VALID are validated, or their broken rows listed (TReferenciasPendentes).
//
// The update runs on a connection of its own holding a PostgreSQL advisory
// lock, so two programs activating the same company at once never run the
// scripts twice: the second waits and then finds nothing left to do.
//
// A database a newer version of the program has updated (its stored version
// beyond the last script carried here) is left alone and said to be so: this
// station's program would write it as an older schema and fail later on rows
// it does not know; it must be updated first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/IAlerta.h"
#include "platform/db/ConnectionParams.h"

namespace platform::db {
class Connection;
}

namespace app {

// The carried scripts, in version order.
const std::vector<std::string_view>& ScriptsEsquema();

class TAtualizacaoBanco {
 public:
  // Advisory-lock key of the schema update (any program of this family uses it).
  static constexpr std::int64_t kChaveBloqueio = 0x46525458'45535131;

  struct Resultado {
    int versaoInicial = -1;           // stored version before the update (-1: none)
    int versaoFinal = -1;             // version recorded at the end
    int scriptsExecutados = 0;
    int comandosComFalha = 0;         // statements skipped (each one logged)
    bool concluido = false;           // every pending script ran and was recorded
    bool bancoMaisNovo = false;       // updated by a newer program: nothing was done (erro says so)
    std::string erro;                 // why it stopped early (also logged)
    // The foreign keys still unvalidated because rows point at nothing, each
    // with those rows (also logged); see TReferenciasPendentes.
    std::vector<std::string> referenciasPendentes;
  };

  explicit TAtualizacaoBanco(const std::vector<std::string_view>& scripts = ScriptsEsquema());

  // Updates the database those parameters name. Never throws: a failure stops
  // the update where it is, is logged, and is reported in the result.
  Resultado AtualizaBanco(const platform::db::ConnectionParams& parametros, IAlerta& alerta);

  // The stored version on an open connection: -1 without configuracao or with
  // an empty versaobanco. Throws std::runtime_error for a value that is not a number.
  [[nodiscard]] static int VersaoAtual(platform::db::Connection& conexao);
  // The version the carried scripts reach (the last one's position).
  [[nodiscard]] static int VersaoDoPrograma();
  // What the clerk is told on a database of a newer program: in Portuguese,
  // with both versions and what to do.
  [[nodiscard]] static std::string AvisoBancoMaisNovo(int versaoBanco, int versaoPrograma);

 private:
  const std::vector<std::string_view>& scripts_;
};

}  // namespace app
