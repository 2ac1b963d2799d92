#pragma once
// A statement text with ":name" parameters turned into PostgreSQL's "$n" form.
// Only the marker is rewritten; values always travel apart from the text. A
// ":name" inside a literal, a quoted identifier, a comment or a dollar-quoted body
// is left alone, and "::type" is a cast. A name used twice maps to one "$n".
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Params.h"

namespace platform::db {

class NamedSql {
 public:
  explicit NamedSql(std::string_view text);

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] const std::string& positional() const { return positional_; }
  // Parameter names in "$n" order (names()[0] is $1), as first written.
  [[nodiscard]] const std::vector<std::string>& names() const { return names_; }
  // Whether names are names() exactly, in that order (without regard to ASCII case).
  [[nodiscard]] bool HasNamesInOrder(const std::vector<std::string_view>& names) const;

  // The values in "$n" order; throws DbError (Kind::Parameter) naming the first
  // parameter that the text uses and params does not give. Texts holding a NUL
  // byte are refused where they are bound (Connection), bytea may hold any byte.
  [[nodiscard]] std::vector<const Value*> Bind(const Params& params) const;

  static bool SameName(std::string_view a, std::string_view b);
  // The name with ASCII letters lower-cased: the key under which SameName matches.
  static std::string FoldName(std::string_view name);

 private:
  std::string text_;
  std::string positional_;
  std::vector<std::string> names_;
};

}  // namespace platform::db
