#pragma once
// Where the program's PostgreSQL server is, from arquivo.ini of the data
// folder (TShell::ArquivoIni; read, never written):
//
//   [bd]          host (127.0.0.1; empty: this machine's socket folder,
//                 kSocketLocal, never PGHOST; libpq's comma-separated list of
//                 hosts tried in turn), hostaddr (libpq's numeric addresses for
//                 those hosts, empty by default), nome (fretix: the company preselected),
//                 usuario, senha (automatic login, empty by default)
//   [dadosbanco]  login (postgres), senha, porta (5432; a text that is not a
//                 whole number counts as 5432), sslmode (libpq's values:
//                 disable when every entry of host and hostaddr is 127.0.0.1,
//                 localhost or a socket, verify-full when any entry is another
//                 machine; a value libpq does not know counts as that
//                 default), sslrootcert (the authorities' file that checks the
//                 server's certificate; relative to the file's folder)
//
// A key the file lacks falls back to the libpq variables (PGHOST, PGHOSTADDR, PGDATABASE,
// PGUSER, PGPASSWORD, PGPORT, PGSSLMODE, PGSSLROOTCERT) and then to the
// default in brackets. No database password is built into the program: without
// one in the file or PGPASSWORD, libpq's own password file (~/.pgpass) is used.
#include <filesystem>
#include <string>

#include "platform/db/ConnectionParams.h"

namespace app {

struct TConfiguracaoBanco {
  // libpq's own socket folder on this system.
  static constexpr const char* kSocketLocal = "/var/run/postgresql";
  std::string host = "127.0.0.1";
  std::string hostaddr;  // empty: libpq resolves host
  std::string nome = "fretix";
  std::string usuario;     // automatic login
  std::string senha;       // automatic login
  std::string login = "postgres";
  std::string senhaBanco;  // database password; empty leaves it to libpq
  int porta = 5432;
  std::string sslmode = "disable";
  std::string sslrootcert;

  // Reads the file (a missing file gives the fallbacks).
  [[nodiscard]] static TConfiguracaoBanco Ler(const std::filesystem::path& arquivoIni);
  // arquivo.ini of the data folder.
  [[nodiscard]] static TConfiguracaoBanco LerDoPrograma();
  // Connection parameters for that database of the server ("" for the
  // server's maintenance database, postgres).
  [[nodiscard]] platform::db::ConnectionParams Parametros(const std::string& banco) const;
  // What the login window says when the server is on another machine and its
  // certificate is not verified by choice ("" otherwise): the host and the mode.
  [[nodiscard]] std::string AvisoTls() const;
};

}  // namespace app
