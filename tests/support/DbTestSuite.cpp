#include "DbTestSuite.h"

#include <stdexcept>

namespace testsupport {

std::unique_ptr<TestDatabase> DbTestSuite::suite_;
std::unique_ptr<TestDatabase> DbTestSuite::case_;
std::string DbTestSuite::setupError_;
bool DbTestSuite::prepared_ = false;
int DbTestSuite::started_ = 0;

namespace {
std::string SuiteName() {
  const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
  return suite != nullptr ? suite->name() : "fxtest";
}
}  // namespace

void DbTestSuite::SetUpTestSuite() {
  setupError_.clear();
  prepared_ = false;
  started_ = 0;
  if (!TestDatabase::Available()) return;
  try {
    suite_ = std::make_unique<TestDatabase>(SuiteName());
  } catch (const std::exception& e) {
    setupError_ = std::string("cannot create the suite's test database: ") + e.what();  // reported by every case
  }
}

void DbTestSuite::TearDownTestSuite() {
  case_.reset();
  suite_.reset();
}

DbTestSuite::~DbTestSuite() {
  // After the fixture's own members are gone: what they hold may still talk to
  // the case's database on its way out.
  case_.reset();
}

void DbTestSuite::SetUp() {
  if (!setupError_.empty()) FAIL() << setupError_;
  if (!suite_) GTEST_SKIP() << TestDatabase::SkipReason();
  ++started_;
  if (!prepared_) {
    connection_ = suite_->Connect();
    try {
      PrepararBanco();
    } catch (const std::exception& e) {
      connection_.reset();
      setupError_ = std::string("preparing the suite's database failed: ") + e.what();
      throw;
    }
    connection_.reset();
    if (HasFatalFailure()) {
      setupError_ = "preparing the suite's database failed (see the first case that ran)";
      return;
    }
    prepared_ = true;
  }
  // Every case but the last to run gets a copy: the suite's database must stay
  // as prepared for the cases after it.
  const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
  if (suite == nullptr || started_ < suite->test_to_run_count()) {
    try {
      case_ = std::make_unique<TestDatabase>(SuiteName(), *suite_);
    } catch (const std::exception& e) {
      FAIL() << "cannot copy the suite's database for the case: " << e.what();
    }
  }
  connection_ = database().Connect();
}

void DbTestSuite::TearDown() { connection_.reset(); }

platform::db::Connection& DbTestSuite::conn() {
  if (!connection_) throw std::logic_error("the case has no database connection (see the failure or skip before)");
  return *connection_;
}

TestDatabase& DbTestSuite::database() {
  if (case_) return *case_;
  if (suite_) return *suite_;
  throw std::logic_error("the case has no database (see the failure or skip before)");
}

}  // namespace testsupport
