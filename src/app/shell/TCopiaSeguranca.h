#pragma once
// The database backup: a custom-format dump made by the pg_dump of Debian's
// PostgreSQL client, into the BACKUP folder of the data folder (TShell::PastaDados), named
// <company>_<dd-mm-yyyy>_<hh-nn-ss>.sql (the company's name reduced to safe
// characters, computed once). The newest installed pg_dump is used and must
// be at least as new as the server. It is started without a shell; the
// connection goes to it as one string of quoted values (a database name is
// never read as a connection string), and the password only in a password
// file of its own (0600, in a private temporary folder, bound to that host,
// port and role, removed when it ends). Its exit status and the dump's size
// decide success; a failed dump is deleted. The run is then recorded
// (configuracao.horabackup, a copiadeseguranca row) and the user may save a
// copy elsewhere.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/shell/IAlerta.h"
#include "platform/db/ConnectionParams.h"
#include "platform/types/TDateTime.h"

namespace platform::db {
class Connection;
}

namespace app {

class TCopiaSeguranca {
 public:
  // A dump of this size or less is a failed backup.
  static constexpr std::uintmax_t kTamanhoMinimo = 1000;
  // The dumps' folder, inside the data folder.
  static constexpr const char* kPastaBackup = "BACKUP";

  struct PgDump {
    std::filesystem::path caminho;
    int versao = 0;  // major version
  };
  // The newest pg_dump under /usr/lib/postgresql/<n>/bin (or the one named by
  // FX_PG_DUMP), nullopt when there is none.
  [[nodiscard]] static std::optional<PgDump> LocalizarPgDump();
  // The dump file name (without folder) for that company and moment.
  [[nodiscard]] static std::string NomeArquivo(const std::string& razaoSocial, vx::TDateTime momento);

  struct Resultado {
    bool concluido = false;
    std::filesystem::path arquivo;  // the dump, when one was made
    std::string mensagem;           // the last message shown
  };
  // The whole backup of the database the connection works on; parametros
  // carries host, port, user and password for pg_dump. Messages go through alerta.
  static Resultado Executar(platform::db::Connection& conexao, const platform::db::ConnectionParams& parametros,
                            const std::string& razaoSocial, int codUsuario, IAlerta& alerta);
  // The backup of the main connection, its issuing company and logged-in user.
  static void EfetuaCopiaSeguranca();
};

}  // namespace app
