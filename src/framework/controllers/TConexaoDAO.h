#pragma once
// The connection the controllers hand to every data-access object (the
// program's main connection, which the application shell opens and sets here).
#include "platform/db/Connection.h"

namespace vx {

class TConexaoDAO {
 public:
  // Sets (or, with nullptr, clears) the connection. The pooled statements of a
  // connection being replaced are dropped, so it may be closed afterwards.
  static void Define(platform::db::Connection* aConnection);
  // Throws EvxDAO when no connection was set.
  static platform::db::Connection& GetConn();
};

}  // namespace vx
