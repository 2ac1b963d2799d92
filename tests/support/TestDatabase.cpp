#include "TestDatabase.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>

#include "platform/db/Catalogue.h"

namespace testsupport {
namespace {
std::atomic<unsigned> counter{0};

// The maintenance database of the server, where databases are created and dropped.
platform::db::ConnectionParams AdminParams() {
  return platform::db::ConnectionParams::FromEnvironment().WithDatabase("postgres");
}
}  // namespace

TestDatabase::TestDatabase(std::string_view prefix) {
  std::string clean;
  for (char c : prefix) clean += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
  name_ = clean.substr(0, 40) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  platform::db::Connection admin(AdminParams());
  platform::db::Catalogue::DropDatabase(admin, name_);  // a leftover of a killed run with a reused pid
  platform::db::Catalogue::CreateDatabase(admin, name_);
}

TestDatabase::~TestDatabase() {
  try {
    platform::db::Connection admin(AdminParams());
    platform::db::Catalogue::DropDatabase(admin, name_);
  } catch (...) {
    // The cluster is thrown away after the run; a database left behind harms nothing.
  }
}

platform::db::ConnectionParams TestDatabase::params() const { return AdminParams().WithDatabase(name_); }

std::unique_ptr<platform::db::Connection> TestDatabase::Connect() const {
  return std::make_unique<platform::db::Connection>(params());
}

bool TestDatabase::Available() {
  const char* host = std::getenv("PGHOST");
  return host != nullptr && *host != '\0';
}

const char* TestDatabase::SkipReason() {
  return "no test PostgreSQL server: PGHOST is not set (run through scripts/test, or start one with "
         "scripts/pg-cluster start DIR and source DIR/env)";
}

}  // namespace testsupport
