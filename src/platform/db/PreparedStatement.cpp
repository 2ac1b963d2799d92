#include "platform/db/PreparedStatement.h"

#include <atomic>

#include "platform/db/DbError.h"

namespace platform::db {
namespace {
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

Result PreparedStatement::Execute(const Params& params) {
  if (connectionAlive_.expired())
    throw DbError(DbError::Kind::Usage, "prepared statement used after its connection was closed", {}, sql_.text());
  const auto values = sql_.Bind(params);
  if (!prepared_) {
    connection_.Prepare(name_, sql_.positional(), values, sql_.text());
    prepared_ = true;
  }
  return connection_.Run(sql_.text(), sql_.positional(), sql_.names(), values, name_.c_str());
}

}  // namespace platform::db
