// Opening, failing, cancelling and losing connections against the test cluster.
#include <dirent.h>
#include <gtest/gtest.h>

#include <clocale>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <chrono>
#include <future>
#include <thread>

#include "DbTestSuite.h"
#include "TestDatabase.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"

using namespace platform::db;
using testsupport::TestDatabase;

namespace {

// Opens, breaks and cancels real connections and checks both the error reported and what is left
// open. A failed or lost connection must give its socket back, which is measured by counting this
// process's descriptors before and after. Cancelling and killing need a second session, because
// the one under test is busy or about to die. Each failure is told apart by the kind of DbError it
// throws.
int OpenDescriptors() {
  int count = 0;
  // The count takes in "." and "..", and the descriptor opendir itself holds. That surplus is the
  // same on each call, so only the difference between two counts has a meaning.
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

// A port on 127.0.0.1 where nothing listens: bound to learn a free number, then closed.
int RefusingPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still zero, which asks the system for a free one; getsockname then reads
  // back which it chose.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class ConnectionTest : public testsupport::DbTestSuite {};

}  // namespace

TEST_F(ConnectionTest, OpensFromTheEnvironment) {
  EXPECT_TRUE(conn().IsOpen());
  EXPECT_EQ(conn().database(), database().name());
  EXPECT_EQ(Catalogue::CurrentDatabase(conn()), database().name());
  // The expected values come from PGHOST and PGPORT, so both must be set for this test.
  EXPECT_EQ(conn().host(), std::getenv("PGHOST"));
  EXPECT_EQ(conn().port(), std::atoi(std::getenv("PGPORT")));
  EXPECT_GT(conn().backendPid(), 0);
  // Sessions read ISO dates whatever the server's default style.
  EXPECT_EQ(conn().Execute("select date '2024-02-29'").field(0, 0).AsText(), "2024-02-29");
}

TEST_F(ConnectionTest, ConnectFailuresSayWhatFailedAndLeaveNoHandle) {
  const ConnectionParams good = database().params();
  struct Case {
    const char* what;
    ConnectionParams params;
    std::vector<std::string> words;  // must all appear in the message
  };
  ConnectionParams refused = good;
  // RefusingPort picks its number on the loopback address, so the host has to be that address too.
  refused.host = "127.0.0.1";
  refused.port = RefusingPort();
  ConnectionParams badPassword = good;
  badPassword.password = "not-the-password";
  ConnectionParams missingDb = good.WithDatabase("fx_no_such_database");
  const std::string hostPort = std::string(std::getenv("PGHOST")) + ":" + std::getenv("PGPORT");
  const Case cases[] = {
      {"refused", refused, {"127.0.0.1:" + std::to_string(refused.port), "refused"}},
      {"wrong password", badPassword, {hostPort, "password authentication failed"}},
      {"missing database", missingDb, {hostPort, "fx_no_such_database", "does not exist"}},
  };
  // The words are libpq's own; under the offices' locale it says them in Portuguese.
  const std::string mensagens = std::setlocale(LC_MESSAGES, nullptr);
  // Changes the whole process, so the old setting is put back after the loop. It was copied into a
  // string first, because a later setlocale call may overwrite the text the earlier one returned.
  std::setlocale(LC_MESSAGES, "C");
  // Taken with the fixture's connection already open, so a failed attempt must bring the count
  // back to exactly this number.
  const int before = OpenDescriptors();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Connection connection(c.params);
      ADD_FAILURE() << "connected";
    } catch (const DbError& e) {
      EXPECT_EQ(e.kind(), DbError::Kind::Connect);
      for (const auto& word : c.words) EXPECT_NE(std::string(e.what()).find(word), std::string::npos) << e.what();
      // The message names host, port and cause, but must not repeat the password that was tried.
      EXPECT_EQ(std::string(e.what()).find("not-the-password"), std::string::npos) << "password in a message";
    }
    EXPECT_EQ(OpenDescriptors(), before) << "a failed connect left a descriptor open";
  }
  std::setlocale(LC_MESSAGES, mensagens.c_str());
}

TEST_F(ConnectionTest, CancelStopsARunningStatement) {
  // conn() will be held by the sleeping statement, so a separate session has to watch it.
  auto watcher = database().Connect();
  const int pid = conn().backendPid();
  // Runs on its own thread, since Execute blocks until the server answers and Cancel must be
  // called meanwhile.
  auto running = std::async(std::launch::async, [&] { return conn().Execute("select pg_sleep(60)"); });
  // Wait until the server reports the statement as running, then cancel it.
  for (;;) {
    auto r = watcher->Execute("select state from pg_stat_activity where pid = :pid and query like 'select pg_sleep%'",
                              {{"pid", pid}});
    // A cancel sent before the statement starts would have nothing to stop, and the test would
    // then sit out the full sleep.
    if (r.rowCount() == 1 && r.field(0, 0).AsText() == "active") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(conn().Cancel());
  // get() waits for the other thread and throws the error of its Execute here.
  try {
    (void)running.get();
    FAIL() << "the statement was not cancelled";
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::Statement);
    // 57014 is the server's code for a cancelled query.
    EXPECT_EQ(e.sqlState(), "57014");
    EXPECT_EQ(e.statement(), "select pg_sleep(60)");
  }
  // The session survives a cancel.
  EXPECT_TRUE(conn().IsOpen());
  EXPECT_EQ(conn().Execute("select 7").field(0, 0).AsInt32(), 7);
}

TEST_F(ConnectionTest, LostConnectionIsDetectedAndReleased) {
  auto victim = database().Connect();
  // Counts the victim's socket but not the killer's, which is opened afterwards.
  const int before = OpenDescriptors();
  auto killer = database().Connect();
  (void)killer->Execute("select pg_terminate_backend(:pid)", {{"pid", victim->backendPid()}});
  try {
    (void)victim->Execute("select 1");
    FAIL() << "a terminated session answered";
  } catch (const DbError& e) {
    // The end of the session is noticed by this call, the first to use the connection since it was
    // terminated.
    EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.what();
    EXPECT_NE(std::string(e.what()).find(victim->host()), std::string::npos) << e.what();
  }
  EXPECT_FALSE(victim->IsOpen());
  // Closes the killer's socket before counting, so the only difference left is the victim's: one
  // fewer than before.
  killer.reset();
  EXPECT_EQ(OpenDescriptors(), before - 1) << "the lost socket was kept open";
  // Later calls fail the same way at once.
  try {
    (void)victim->Execute("select 1");
    FAIL();
  } catch (const DbError& e) {
    EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost);
  }
}
