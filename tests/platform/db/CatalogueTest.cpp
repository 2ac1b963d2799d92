// The server's database list and the create/drop helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "DbTestSuite.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"

using namespace platform::db;

namespace {
// Lists, creates and drops databases on the test server through the fixture's connection. The
// first test compares the full list with the one for companies; the second takes one database with
// an awkward name through creation, listing, use by another session and removal. Has looks a name
// up exactly, with case.
class CatalogueTest : public testsupport::DbTestSuite {};

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

TEST_F(CatalogueTest, CompanyListLeavesOutTheServersOwnDatabases) {
  const auto all = Catalogue::Databases(conn());
  EXPECT_TRUE(Has(all, "postgres"));
  EXPECT_TRUE(Has(all, "template0"));
  EXPECT_TRUE(Has(all, "template1"));
  EXPECT_TRUE(Has(all, database().name()));
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));

  const auto companies = Catalogue::CompanyDatabases(conn());
  EXPECT_TRUE(Has(companies, database().name()));
  for (const char* own : {"postgres", "template0", "template1"}) EXPECT_FALSE(Has(companies, own)) << own;
}

TEST_F(CatalogueTest, CreateAndDropTakeAnyNameSafely) {
  // A name with a quote and a semicolon is an identifier, never SQL text.
  const std::string name = database().name() + "_x\"; drop database postgres; --";
  // The embedded quote has to be doubled when the identifier is written; otherwise the name would
  // end early and the rest would run as SQL.
  Catalogue::CreateDatabase(conn(), name);
  EXPECT_TRUE(Catalogue::DatabaseExists(conn(), name));
  EXPECT_TRUE(Has(Catalogue::CompanyDatabases(conn()), name));

  // Dropping ends the sessions still connected to it.
  auto other = std::make_unique<Connection>(database().params().WithDatabase(name));
  EXPECT_EQ(Catalogue::CurrentDatabase(*other), name);
  // The second session is still open on purpose: PostgreSQL refuses to drop a database that others
  // are connected to unless they are ended first.
  Catalogue::DropDatabase(conn(), name);
  EXPECT_FALSE(Catalogue::DatabaseExists(conn(), name));
  EXPECT_TRUE(Catalogue::DatabaseExists(conn(), "postgres"));
  EXPECT_NO_THROW(Catalogue::DropDatabase(conn(), name));  // absent: nothing to do

  try {
    Catalogue::CreateDatabase(conn(), database().name());
    FAIL() << "created a database twice";
  } catch (const DbError& e) {
    // 42P04 is the server's code for a database that already exists, so the error reaches the
    // caller unchanged.
    EXPECT_EQ(e.sqlState(), "42P04");
  }
}
