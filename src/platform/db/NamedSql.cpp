/*
 * Rewrites a statement's named parameters to numbered ones once, at construction, and later lines
 * up values with those numbers. The constructor copies the lexer's tokens through unchanged except
 * for parameters, and records each new name at the position that becomes its number. Bind walks
 * that name list to fetch values from a Params, while HasNamesInOrder lets a caller with values
 * already in order skip the look-ups.
 */
#include "platform/db/NamedSql.h"

#include <unordered_map>

#include "platform/db/DbError.h"
#include "platform/db/SqlLexer.h"

namespace platform::db {

bool NamedSql::SameName(std::string_view a, std::string_view b) {
  // Folding ASCII letters never changes the length, so names of different sizes cannot match.
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the usual case, without folding
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Must fold exactly as SameName does, or the constructor would number two spellings apart that
// Params treats as one name.
std::string NamedSql::FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

NamedSql::NamedSql(std::string_view text) : text_(text) {
  std::unordered_map<std::string, std::size_t> seen;
  // Reads the member copy, not the argument, so the views stay valid whatever the caller does with
  // its text.
  SqlLexer lexer(text_);
  SqlLexer::Token token;
  positional_.reserve(text_.size());
  while (lexer.Next(token)) {
    if (token.kind != SqlLexer::Kind::Parameter) {
      positional_ += lexer.TextOf(token);
      continue;
    }
    const std::string_view name = lexer.TextOf(token).substr(1);
    // A new name takes the next index and a repeated one keeps its first: ":a, :B, :A" becomes
    // "$1, $2, $1", with names_ holding "a" and "B".
    auto [it, added] = seen.try_emplace(FoldName(name), names_.size());
    const std::size_t index = it->second;
    if (added) names_.emplace_back(name);
    // "x:a" would otherwise become the identifier "x$1".
    if (!positional_.empty()) {
      const char last = positional_.back();
      if ((last >= 'A' && last <= 'Z') || (last >= 'a' && last <= 'z') || (last >= '0' && last <= '9') ||
          last == '_' || last == '$' || static_cast<unsigned char>(last) >= 0x80)
        positional_ += ' ';
    }
    positional_ += '$';
    positional_ += std::to_string(index + 1);
  }
}

bool NamedSql::HasNamesInOrder(const std::vector<std::string_view>& names) const {
  if (names.size() != names_.size()) return false;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (!SameName(names_[i], names[i])) return false;
  return true;
}

std::vector<const Value*> NamedSql::Bind(const Params& params) const {
  std::vector<const Value*> values;
  values.reserve(names_.size());
  for (const auto& name : names_) {
    const Value* value = params.Find(name);
    if (value == nullptr)
      throw DbError(DbError::Kind::Parameter, "parameter \":" + name + "\" is used in the statement but not given",
                    {}, text_);
    // The pointer leads into params, which must stay alive and unchanged until the values have
    // been used.
    values.push_back(value);
  }
  return values;
}

}  // namespace platform::db
