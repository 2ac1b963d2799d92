#include "TestDatabase.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"

namespace testsupport {
namespace {
std::atomic<unsigned> counter{0};

// The maintenance database of the server, where databases are created and dropped.
platform::db::ConnectionParams AdminParams() {
  return platform::db::ConnectionParams::FromEnvironment().WithDatabase("postgres");
}

std::string UniqueName(std::string_view prefix) {
  std::string clean;
  for (char c : prefix) clean += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
  return clean.substr(0, 40) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

// How a copy is made. The file copy writes one record instead of every page of
// the model through the log; the checkpoints it asks for cost little on the
// test cluster, which never syncs to disk.
constexpr const char* kCopyStrategy = "FILE_COPY";

// The server's code for a database that others are connected to.
constexpr const char* kObjectInUse = "55006";

// The sessions on a database, for the message of a copy that could not be made.
std::string SessionsOn(platform::db::Connection& admin, const std::string& name) {
  const auto r = admin.Execute(
      "select pid::text || ' ' || coalesce(nullif(application_name, ''), '(no name)') || ' ' || "
      "coalesce(state, '') || ': ' || left(coalesce(query, ''), 120) from pg_catalog.pg_stat_activity "
      "where datname = :name and pid <> pg_backend_pid()",
      {{"name", name}});
  std::string list;
  for (int i = 0; i < r.rowCount(); ++i) list += (list.empty() ? "" : "; ") + r.field(i, 0).AsText();
  return list.empty() ? "none left" : list;
}
}  // namespace

TestDatabase::TestDatabase(std::string_view prefix) : name_(UniqueName(prefix)) {
  platform::db::Connection admin(AdminParams());
  platform::db::Catalogue::DropDatabase(admin, name_);  // a leftover of a killed run with a reused pid
  platform::db::Catalogue::CreateDatabase(admin, name_);
}

TestDatabase::TestDatabase(std::string_view prefix, const TestDatabase& model) : name_(UniqueName(prefix)) {
  platform::db::Connection admin(AdminParams());
  platform::db::Catalogue::DropDatabase(admin, name_);
  const std::string sql = "CREATE DATABASE " + admin.QuoteIdentifier(name_) + " TEMPLATE " +
                          admin.QuoteIdentifier(model.name_) + " STRATEGY " + kCopyStrategy;
  // A session closed just before may still be ending on the server, and the
  // server waits only a few seconds for it: on a busy machine, try again for a
  // while before naming who stays.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    try {
      (void)admin.ExecuteRaw(sql);
      return;
    } catch (const platform::db::DbError& e) {
      if (e.sqlState() != kObjectInUse) throw;
      if (std::chrono::steady_clock::now() > limit)
        throw platform::db::DbError(e.kind(), e.message() + " (sessions on " + model.name_ + ": " +
                                                  SessionsOn(admin, model.name_) + ")",
                                    e.sqlState(), e.statement());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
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
         "scripts/pg-cluster start DIR and export the KEY=value lines scripts/pg-cluster env DIR prints)";
}

}  // namespace testsupport
