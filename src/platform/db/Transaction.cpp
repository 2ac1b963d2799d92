#include "platform/db/Transaction.h"

#include "platform/db/DbError.h"

namespace platform::db {

Transaction::Transaction(Connection& connection) : connection_(connection) {
  if (connection_.InTransaction())
    throw DbError(DbError::Kind::Usage, "a transaction is already open on this connection", {}, "BEGIN");
  (void)connection_.ExecuteRaw("BEGIN");
  active_ = true;
}

Transaction::~Transaction() {
  if (!active_) return;
  try {
    Rollback();
  } catch (...) {
    // A lost connection has rolled back on the server already; a destructor must not throw.
  }
}

void Transaction::Commit() {
  if (!active_) throw DbError(DbError::Kind::Usage, "commit of a transaction that is no longer open", {}, "COMMIT");
  active_ = false;
  const Result result = connection_.ExecuteRaw("COMMIT");
  // The server answers COMMIT of a failed transaction with a rollback, not an error.
  if (result.commandStatus() != "COMMIT")
    throw DbError(DbError::Kind::Statement,
                  "the transaction was rolled back by the server because a statement in it had failed", "25P02",
                  "COMMIT");
}

void Transaction::Rollback() {
  if (!active_) return;
  active_ = false;
  (void)connection_.ExecuteRaw("ROLLBACK");
}

}  // namespace platform::db
