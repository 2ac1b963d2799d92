#pragma once
// A statement prepared once on the server and run many times with new values.
// It is prepared on its first Execute (with bytea parameters declared as such)
// and deallocated when this object goes. When its Connection is destroyed first,
// the statement went with the session: the destructor then leaves it alone and
// Execute refuses to run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/NamedSql.h"

namespace platform::db {

class PreparedStatement {
 public:
  PreparedStatement(Connection& connection, std::string_view sql);
  ~PreparedStatement();
  PreparedStatement(const PreparedStatement&) = delete;
  PreparedStatement& operator=(const PreparedStatement&) = delete;

  Result Execute(const Params& params = {});
  // The values in "$n" order, named as the statement names them (names[i] is
  // $i+1, without regard to ASCII case): a statement run many times binds
  // without a look-up per value. Throws DbError (Kind::Parameter) when the
  // names are not the statement's own, in its order.
  Result ExecuteInOrder(const std::vector<std::string_view>& names, const std::vector<const Value*>& values);

  [[nodiscard]] const NamedSql& sql() const { return sql_; }
  // The server-side name, unique within the process.
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] bool prepared() const { return prepared_; }
  // The session it was made for has ended (connection closed, reopened or gone).
  [[nodiscard]] bool expired() const { return connectionAlive_.expired(); }
  [[nodiscard]] Connection& connection() const { return connection_; }

 private:
  Result Run(const std::vector<const Value*>& values);

  Connection& connection_;
  std::weak_ptr<const void> connectionAlive_;
  NamedSql sql_;
  std::string name_;
  bool prepared_ = false;
};

}  // namespace platform::db
