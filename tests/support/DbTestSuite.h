#pragma once
// Base fixture for a test suite that works on a database: the suite gets one
// fresh database (see TestDatabase) before its first test and drops it after its
// last; each test gets a connection to it in conn(). Without a server every test
// of the suite is skipped with a clear message.
//
//   class TTabelaTest : public testsupport::DbTestSuite {};
//   TEST_F(TTabelaTest, Reads) { conn().Execute("select 1"); }
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestDatabase.h"

namespace testsupport {

class DbTestSuite : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

 protected:
  void SetUp() override;
  void TearDown() override;

  platform::db::Connection& conn() { return *connection_; }
  static TestDatabase& database() { return *database_; }

 private:
  static std::unique_ptr<TestDatabase> database_;
  static std::string setupError_;
  std::unique_ptr<platform::db::Connection> connection_;
};

}  // namespace testsupport
