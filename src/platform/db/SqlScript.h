#pragma once
// Splits a script into statements at the semicolons that end them, by
// PostgreSQL's rules: a ';' inside a literal, a quoted identifier, a comment, a
// dollar-quoted body or parentheses ends nothing. Comments before a statement's
// first word are not part of it; pieces holding only blanks and comments are dropped.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

struct ScriptStatement {
  std::string text;         // without the closing ';'
  std::size_t index = 0;    // 0-based among the statements of the script
  std::size_t offset = 0;   // byte position of its first character in the script
  std::size_t line = 1;     // 1-based line of its first character
};

class SqlScript {
 public:
  [[nodiscard]] static std::vector<ScriptStatement> Split(std::string_view script);
};

}  // namespace platform::db
