#pragma once
// Gives a test suite (or one case) a database of its own on the test cluster:
// created fresh from template0, or as a copy of another test database, under a
// name no other process or suite uses (prefix, process id, counter), dropped
// again at the end. The server is the one named by the libpq
// environment (PGHOST, PGPORT, PGUSER, PGPASSWORD), as scripts/test sets it up.
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"

namespace testsupport {

class TestDatabase {
 public:
  // Creates the database; throws platform::db::DbError when the server refuses.
  explicit TestDatabase(std::string_view prefix = "fxtest");
  // Creates a copy of the model, which must have no session on it (PostgreSQL
  // copies no database others are connected to): sessions that are still
  // closing are waited for; any left after a minute are named in the DbError.
  TestDatabase(std::string_view prefix, const TestDatabase& model);
  // Drops the database, ending sessions still on it; never throws.
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  // Connection parameters of the environment, pointed at this database.
  [[nodiscard]] platform::db::ConnectionParams params() const;
  // A new connection to this database.
  [[nodiscard]] std::unique_ptr<platform::db::Connection> Connect() const;

  // True when the environment names a server (PGHOST is set).
  [[nodiscard]] static bool Available();
  // The message tests give when they skip for want of a server.
  [[nodiscard]] static const char* SkipReason();

 private:
  std::string name_;
};

}  // namespace testsupport
