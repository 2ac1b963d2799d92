#pragma once
// The databases of a server: the list behind the company choice, and the
// create and drop helpers used by tests and by the local start script.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"

namespace platform::db {

class Catalogue {
 public:
  // Every database of the server, ordered by name.
  [[nodiscard]] static std::vector<std::string> Databases(Connection& connection);
  // The databases that hold a company: those the connected role owns, but
  // postgres, template0, template1 (compared without regard to case) and an
  // empty name; ordered by name.
  [[nodiscard]] static std::vector<std::string> CompanyDatabases(Connection& connection);
  [[nodiscard]] static bool DatabaseExists(Connection& connection, std::string_view name);
  // The database the connection works on, as the server names it.
  [[nodiscard]] static std::string CurrentDatabase(Connection& connection);

  // Creates an empty UTF-8 database from the template (template0 carries nothing
  // of the cluster's own objects).
  static void CreateDatabase(Connection& connection, std::string_view name, std::string_view templateName = "template0");
  // Drops the database if it exists, ending sessions still connected to it.
  static void DropDatabase(Connection& connection, std::string_view name);
};

}  // namespace platform::db
