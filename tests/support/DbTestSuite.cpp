#include "DbTestSuite.h"

namespace testsupport {

std::unique_ptr<TestDatabase> DbTestSuite::database_;
std::string DbTestSuite::setupError_;

void DbTestSuite::SetUpTestSuite() {
  setupError_.clear();
  if (!TestDatabase::Available()) return;
  try {
    const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
    database_ = std::make_unique<TestDatabase>(suite != nullptr ? suite->name() : "fxtest");
  } catch (const std::exception& e) {
    setupError_ = e.what();  // reported by every test of the suite
  }
}

void DbTestSuite::TearDownTestSuite() { database_.reset(); }

void DbTestSuite::SetUp() {
  if (!setupError_.empty()) FAIL() << "cannot create the suite's test database: " << setupError_;
  if (!database_) GTEST_SKIP() << TestDatabase::SkipReason();
  connection_ = database_->Connect();
}

void DbTestSuite::TearDown() { connection_.reset(); }

}  // namespace testsupport
