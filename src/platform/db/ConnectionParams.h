#pragma once
// Where and as whom to connect. An empty field (or port 0) leaves the value to
// libpq, which then takes the standard variables PGHOST, PGPORT, PGDATABASE,
// PGUSER, PGPASSWORD (and ~/.pgpass) and its own defaults.
#include <string>

namespace platform::db {

struct ConnectionParams {
  std::string host;
  // libpq's hostaddr (numeric addresses, a list beside host's); empty leaves
  // it to PGHOSTADDR.
  std::string hostaddr;
  int port = 0;
  std::string database;
  std::string user;
  std::string password;
  std::string applicationName = "FretixCTe";
  int connectTimeoutSeconds = 10;
  // TLS: libpq's sslmode (see SslMode) and the file of the authorities that
  // sign the server's certificate; empty leaves them to libpq (PGSSLMODE,
  // PGSSLROOTCERT, its defaults).
  std::string sslmode;
  std::string sslrootcert;

  // Everything from the libpq environment; nothing named here.
  static ConnectionParams FromEnvironment() { return {}; }
  // The same connection on another database of the server.
  [[nodiscard]] ConnectionParams WithDatabase(std::string name) const {
    ConnectionParams copy = *this;
    copy.database = std::move(name);
    return copy;
  }
};

}  // namespace platform::db
