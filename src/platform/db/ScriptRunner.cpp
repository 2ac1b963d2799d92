/*
 * Splits a script and executes its statements in order, counting successes and collecting the
 * failures that the handler lets pass. When Run returns, executed plus skipped equals the
 * statements found.
 */
#include "platform/db/ScriptRunner.h"

#include "platform/db/DbError.h"

namespace platform::db {

ScriptOutcome ScriptRunner::Run(std::string_view script, const ErrorHandler& onError) {
  ScriptOutcome outcome;
  const auto statements = SqlScript::Split(script);
  outcome.statements = statements.size();
  for (const auto& statement : statements) {
    try {
      (void)connection_.ExecuteRaw(statement.text);
      ++outcome.executed;
    } catch (const DbError& error) {
      if (error.kind() == DbError::Kind::ConnectionLost || !onError) throw;
      ScriptFailure failure{statement, error.sqlState(), error.message()};
      // Rethrows the original error, so the outcome gathered so far is lost to the caller;
      // statements that already ran are not undone here.
      if (onError(failure) == ScriptAction::Stop) throw;
      outcome.skipped.push_back(std::move(failure));
    }
  }
  return outcome;
}

}  // namespace platform::db
