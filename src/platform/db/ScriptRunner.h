#pragma once
// Runs a script statement by statement on one connection, each on its own (no
// surrounding transaction). A statement the server refuses is handed to the
// caller's handler, which answers whether to skip it and go on or to stop.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/SqlScript.h"

namespace platform::db {

enum class ScriptAction { Skip, Stop };

struct ScriptFailure {
  ScriptStatement statement;  // text, index, offset and line in the script
  std::string sqlState;
  std::string message;        // the server's words
};

struct ScriptOutcome {
  std::size_t statements = 0;           // statements found in the script
  std::size_t executed = 0;             // statements the server accepted
  std::vector<ScriptFailure> skipped;   // failures the handler chose to skip
};

class ScriptRunner {
 public:
  using ErrorHandler = std::function<ScriptAction(const ScriptFailure&)>;

  explicit ScriptRunner(Connection& connection) : connection_(connection) {}

  // Without a handler the first failure stops the script. Stopping throws the
  // failing statement's DbError; a lost connection always stops, without asking.
  ScriptOutcome Run(std::string_view script, const ErrorHandler& onError = {});

 private:
  Connection& connection_;
};

}  // namespace platform::db
