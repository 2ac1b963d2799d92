#pragma once
// Base fixture for a test suite that works on a database. The suite gets one
// fresh database (see TestDatabase) before its first case; PrepararBanco fills it
// once with what every case starts from (schema, rows all cases read). Each case
// then works on a copy of it of its own (CREATE DATABASE ... TEMPLATE), dropped
// after the case, so a case may change or empty any table and no other case sees
// it, whatever the order. The last case of the suite to run works on the suite's
// database itself, since no case comes after it: a case run alone pays no copy.
// conn() is a connection to the case's database, database() names it. Without a
// server every case is skipped with a clear message.
//
//   class TTabelaTest : public testsupport::DbTestSuite {
//    protected:
//     void PrepararBanco() override { conn().ExecuteRaw("create table t (id int)"); }
//   };
//   TEST_F(TTabelaTest, Empties) { conn().ExecuteRaw("delete from t"); }
//
// Nothing may stay connected to the suite's database once PrepararBanco returns
// (PostgreSQL copies no database others are on): close what it opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestDatabase.h"

namespace testsupport {

class DbTestSuite : public ::testing::Test {
 public:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  // Drops the case's copy (after the fixture's own members are gone).
  ~DbTestSuite() override;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills the suite's database once, before its first case is given its copy;
  // conn() and database() are the suite's database meanwhile. A fatal failure
  // here fails every case of the suite with it.
  virtual void PrepararBanco() {}

  // The case's connection; throws std::logic_error when the case has none (no
  // server, or the suite's database could not be made).
  platform::db::Connection& conn();
  // The case's database.
  static TestDatabase& database();

 private:
  static std::unique_ptr<TestDatabase> suite_;
  static std::unique_ptr<TestDatabase> case_;
  static std::string setupError_;
  static bool prepared_;
  static int started_;
  std::unique_ptr<platform::db::Connection> connection_;
};

}  // namespace testsupport
