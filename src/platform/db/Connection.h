#pragma once
// One session with a PostgreSQL server over libpq. Statements run one at a time
// from one thread; only Cancel() may be called from another thread while a
// statement runs. Statement texts use ":name" parameters (see NamedSql).
//
// A connection the server has dropped is detected on the failing call, which
// throws DbError with Kind::ConnectionLost; from then on IsOpen() is false and
// every call throws the same kind without reaching the server.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/ConnectionParams.h"
#include "platform/db/DbError.h"
#include "platform/db/NamedSql.h"
#include "platform/db/Params.h"
#include "platform/db/Result.h"

struct pg_conn;
struct pg_cancel;

namespace platform::db {

class Connection {
 public:
  // Connects; throws DbError (Kind::Connect) naming host and port on failure.
  explicit Connection(const ConnectionParams& params = ConnectionParams::FromEnvironment());
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Ends the session, and opens a new one with those parameters in this same
  // object, so that references to it stay good (the program's main connection
  // moving to another company). The new session is another connection for
  // serial() and LifeToken(): what was prepared on the old one is never used on
  // it. Throws DbError (Kind::Connect) and stays closed when it cannot connect.
  void Reopen(const ConnectionParams& params);
  // Ends the session; every later call throws DbError (Kind::ConnectionLost)
  // until Reopen.
  void Close();

  // Runs one statement with ":name" parameters taken from params.
  Result Execute(std::string_view sql, const Params& params = {});
  Result Execute(const NamedSql& sql, const Params& params = {});
  // Runs the text as it is, with no parameter markers read (a script statement,
  // a command built by this layer). The text may hold only one statement.
  Result ExecuteRaw(std::string_view sql);

  // Asks the server to cancel the statement running on this connection; the
  // statement then fails with SQLSTATE 57014. Safe from any thread. False when
  // the request could not be sent (nothing was running is not a failure).
  [[nodiscard]] bool Cancel();

  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] bool InTransaction() const;
  // Host and port actually used (also those libpq took from the environment).
  [[nodiscard]] std::string host() const;
  [[nodiscard]] int port() const;
  [[nodiscard]] std::string database() const;
  [[nodiscard]] std::string user() const;
  [[nodiscard]] int backendPid() const;
  // The value libpq uses for that connection option ("keepalives", "sslmode",
  // ...); empty when it has none or the session is closed.
  [[nodiscard]] std::string Setting(const std::string& key) const;
  // A number no other Connection (or session of this one) of this process ever
  // had: unlike the object's address, it is never reused by a later connection.
  [[nodiscard]] std::uint64_t serial() const { return serial_; }
  // Expires when this object is destroyed, closed or reopened, so holders of
  // prepared statements and pooled queries can tell that their session is gone
  // without touching it.
  [[nodiscard]] std::weak_ptr<const void> LifeToken() const { return alive_; }
  // The parameters this connection was opened with, for a second connection.
  [[nodiscard]] const ConnectionParams& params() const { return params_; }
  // Called with every statement error and lost connection of this connection
  // just before it is thrown (the program's main connection logs and shows
  // them); the error is thrown all the same. Cleared with an empty function.
  void SetErrorObserver(std::function<void(const DbError&)> observer) { errorObserver_ = std::move(observer); }
  [[nodiscard]] const std::function<void(const DbError&)>& ErrorObserver() const { return errorObserver_; }

  // An identifier quoted for the text of a statement (database names in DDL).
  [[nodiscard]] std::string QuoteIdentifier(std::string_view name) const;

 private:
  friend class PreparedStatement;
  // Runs sql with $n values, or the server-side prepared statement preparedName.
  // names are the parameters' names in $n order, for the errors. Throws DbError
  // (Kind::Parameter) naming a text parameter that holds a NUL byte.
  Result Run(std::string_view statementText, const std::string& sql, const std::vector<std::string>& names,
             const std::vector<const Value*>& values, const char* preparedName);
  void Prepare(const std::string& name, const std::string& sql, const std::vector<const Value*>& values,
               std::string_view statementText);
  Result Check(pg_result* result, std::string_view statementText);
  // Opens the session of params_ (constructor and Reopen).
  void Connect();
  [[noreturn]] void Raise(const DbError& error);
  [[noreturn]] void ThrowLost(std::string_view statementText, std::string message, std::string sqlState = {});
  void EnsureOpen(std::string_view statementText);
  // Prepared statements whose DEALLOCATE could not run (failed transaction) are
  // dropped at the next chance instead of leaking on the server.
  void ForgetPrepared(std::string name);
  void DropForgottenPrepared();

  // Run's parameter buffers, kept between statements: a batch of thousands of
  // values reuses their storage instead of allocating it for every statement.
  struct Parametros {
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
    std::vector<unsigned> types;
  };
  Parametros parametros_;

  struct ConnDeleter {
    void operator()(pg_conn* c) const;
  };
  struct CancelDeleter {
    void operator()(pg_cancel* c) const;
  };
  ConnectionParams params_;
  std::unique_ptr<pg_conn, ConnDeleter> conn_;
  std::unique_ptr<pg_cancel, CancelDeleter> cancel_;
  mutable std::mutex cancelMutex_;  // Cancel() runs on another thread
  std::string host_;
  int port_ = 0;
  std::string database_;
  std::string user_;
  std::vector<std::string> forgottenPrepared_;
  bool lost_ = false;
  std::uint64_t serial_;
  std::shared_ptr<const void> alive_ = std::make_shared<char>(0);
  std::function<void(const DbError&)> errorObserver_;
};

}  // namespace platform::db
