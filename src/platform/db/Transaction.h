#pragma once
// A transaction as a guard: begun by the constructor, rolled back by the
// destructor unless Commit() ran, so that an exception between the two leaves
// nothing half-written. Commit() is meant to be the last step of the block.
#include "platform/db/Connection.h"

namespace platform::db {

class Transaction {
 public:
  // Throws DbError (Kind::Usage) when the connection is already in a transaction.
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Throws when the server did not commit, also when it answered a commit of a
  // transaction spoiled by an earlier error with a rollback.
  void Commit();
  void Rollback();
  [[nodiscard]] bool active() const { return active_; }

 private:
  Connection& connection_;
  bool active_ = false;
};

}  // namespace platform::db
