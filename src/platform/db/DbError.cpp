/*
 * Joins message, SQLSTATE and statement into the what() text, shortening only the statement, while
 * the exception keeps each part whole.
 */
#include "platform/db/DbError.h"

namespace platform::db {
namespace {

std::string Compose(const std::string& message, const std::string& sqlState, const std::string& statement) {
  std::string text = message;
  if (!sqlState.empty()) text += " [SQLSTATE " + sqlState + "]";
  if (!statement.empty()) {
    // Long scripts would drown the message; the full text stays in statement().
    constexpr std::size_t kShown = 500;
    text += "\nStatement: ";
    if (statement.size() > kShown) {
      // With a two-byte UTF-8 character at bytes 499 and 500, cut steps back to 499 and the
      // character is left out.
      std::size_t cut = kShown;
      while (cut > 0 && (static_cast<unsigned char>(statement[cut]) & 0xC0) == 0x80) --cut;  // whole characters
      text += statement.substr(0, cut) + "...";
    } else {
      text += statement;
    }
  }
  return text;
}

}  // namespace

// The base class is initialised before the members, so Compose reads the strings before they are
// moved from.
DbError::DbError(Kind kind, std::string message, std::string sqlState, std::string statement)
    : std::runtime_error(Compose(message, sqlState, statement)),
      kind_(kind),
      message_(std::move(message)),
      sqlState_(std::move(sqlState)),
      statement_(std::move(statement)) {}

}  // namespace platform::db
