#pragma once
// The one exception root of the database layer. Every failure carries what the
// server said, the SQLSTATE it gave (empty when the failure happened on this
// side) and the statement that was running, so that a log line names the fault
// without a second look-up.
#include <stdexcept>
#include <string>

namespace platform::db {

class DbError : public std::runtime_error {
 public:
  enum class Kind {
    Connect,         // the connection could not be opened
    ConnectionLost,  // the server went away while a statement was running
    Statement,       // the server refused or failed a statement
    Parameter,       // a named parameter was used in the text but not given
    Conversion,      // a result value could not be read as the asked type
    Usage            // the layer was called in a way it does not allow
  };

  DbError(Kind kind, std::string message, std::string sqlState = {}, std::string statement = {});

  [[nodiscard]] Kind kind() const { return kind_; }
  // The server's (or the layer's) own words, without statement or SQLSTATE.
  [[nodiscard]] const std::string& message() const { return message_; }
  [[nodiscard]] const std::string& sqlState() const { return sqlState_; }
  [[nodiscard]] const std::string& statement() const { return statement_; }

 private:
  Kind kind_;
  std::string message_;
  std::string sqlState_;
  std::string statement_;
};

}  // namespace platform::db
