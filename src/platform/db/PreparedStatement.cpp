/*
 * Ties a named server-side statement to one connection and prepares it lazily. Both public ways to
 * execute end in Run, which checks that the session still lives, prepares on the first call and
 * then executes by name. The weak life token is what makes the connection reference usable: it has
 * to be tested before the reference is touched.
 */
#include "platform/db/PreparedStatement.h"

#include <atomic>

#include "platform/db/DbError.h"

namespace platform::db {
namespace {
// Atomic, so statements constructed on different threads still get different names.
std::atomic<unsigned long long> nextNumber{1};
}

PreparedStatement::PreparedStatement(Connection& connection, std::string_view sql)
    : connection_(connection), connectionAlive_(connection.LifeToken()), sql_(sql), name_("fx_ps_" + std::to_string(nextNumber++)) {}

PreparedStatement::~PreparedStatement() {
  if (!prepared_ || connectionAlive_.expired()) return;
  try {
    connection_.ForgetPrepared(name_);
  } catch (...) {
    // Dropping the statement is upkeep; a destructor must not throw.
  }
}

Result PreparedStatement::Execute(const Params& params) { return Run(sql_.Bind(params)); }

Result PreparedStatement::ExecuteInOrder(const std::vector<std::string_view>& names,
                                         const std::vector<const Value*>& values) {
  // The names are compared before running because the values carry none: swapped values would
  // otherwise go to the wrong parameters unnoticed.
  if (!sql_.HasNamesInOrder(names) || values.size() != names.size())
    throw DbError(DbError::Kind::Parameter, "the values given in order are not the statement's parameters", {},
                  sql_.text());
  return Run(values);
}

Result PreparedStatement::Run(const std::vector<const Value*>& values) {
  if (connectionAlive_.expired())
    throw DbError(DbError::Kind::Usage, "prepared statement used after its connection was closed", {}, sql_.text());
  if (!prepared_) {
    connection_.Prepare(name_, sql_.positional(), values, sql_.text());
    // Set only after Prepare returns, so when it throws, the next run tries again and the
    // destructor has nothing to drop.
    prepared_ = true;
  }
  return connection_.Run(sql_.text(), sql_.positional(), sql_.names(), values, name_.c_str());
}

}  // namespace platform::db
