/*
 * Edits a SELECT by cutting and joining its text at byte positions, without parsing the statement
 * as a whole. Each public method scans the text it is given for clause keywords, finds where the
 * clause concerned ends, and returns a new string. No positions outlive a call, because any edit
 * would shift them.
 */
#include "platform/dataset/WhereEditor.h"

#include <cctype>
#include <optional>
#include <vector>

namespace platform::dataset {
namespace {

struct Clause {
  // The value npos marks a clause that the text doesn't have.
  std::size_t where = std::string::npos;
  std::size_t groupBy = std::string::npos;
  std::size_t having = std::string::npos;
  std::size_t orderBy = std::string::npos;
  std::size_t limit = std::string::npos;
  std::size_t offset = std::string::npos;
};

// The word must be passed in lower case, as only the text is lowered. The neighbouring characters
// are checked so that "nowhere", "where_x" and a qualified column such as "t.limit" don't count as
// keywords.
bool WordAt(std::string_view s, std::size_t i, std::string_view word) {
  if (i + word.size() > s.size()) return false;
  if (i > 0) {
    const unsigned char b = static_cast<unsigned char>(s[i - 1]);
    if (std::isalnum(b) || b == '_' || b == '.') return false;
  }
  for (std::size_t k = 0; k < word.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
  const std::size_t e = i + word.size();
  if (e < s.size()) {
    const unsigned char a = static_cast<unsigned char>(s[e]);
    if (std::isalnum(a) || a == '_') return false;
  }
  return true;
}

// Where "by" follows "group"/"order" after blanks.
bool FollowedByBy(std::string_view s, std::size_t after) {
  while (after < s.size() && std::isspace(static_cast<unsigned char>(s[after]))) ++after;
  // When the blanks run to the end of the text, WordAt's length check answers false.
  return WordAt(s, after, "by");
}

// The last top-level position of each clause keyword.
Clause Scan(std::string_view s) {
  Clause c;
  int depth = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '\'' || ch == '"') {
      const char q = ch;
      for (++i; i < s.size(); ++i) {
        if (s[i] == q) {
          // A doubled quote is an escaped one and doesn't end the literal: 'it''s' is passed over
          // as a whole. An unclosed literal runs to the end of the text.
          if (i + 1 < s.size() && s[i + 1] == q) ++i;
          else break;
        }
      }
      continue;
    }
    // A stray closing parenthesis leaves the depth at 0; a negative depth would hide every later
    // keyword.
    if (ch == '(') ++depth;
    else if (ch == ')') depth = depth > 0 ? depth - 1 : 0;
    if (depth != 0) continue;
    if (WordAt(s, i, "where")) c.where = i;
    else if (WordAt(s, i, "group") && FollowedByBy(s, i + 5)) c.groupBy = i;
    else if (WordAt(s, i, "having")) c.having = i;
    else if (WordAt(s, i, "order") && FollowedByBy(s, i + 5)) c.orderBy = i;
    else if (WordAt(s, i, "limit")) c.limit = i;
    else if (WordAt(s, i, "offset")) c.offset = i;
  }
  return c;
}

// Finds where a clause ends: the nearest candidate beyond from, or end when there is none. With
// from 16 and candidates 45, 30 and npos the answer is 30.
std::size_t FirstAfter(std::size_t from, std::initializer_list<std::size_t> candidates, std::size_t end) {
  std::size_t best = end;
  for (std::size_t p : candidates)
    if (p != std::string::npos && p > from && p < best) best = p;
  return best;
}

}  // namespace

std::string WhereEditor::AddWhere(std::string_view sql, std::string_view condition) {
  const Clause c = Scan(sql);
  std::string s(sql);
  if (c.where != std::string::npos) {
    const std::size_t end = FirstAfter(c.where, {c.groupBy, c.having, c.orderBy, c.limit, c.offset}, s.size());
    const std::size_t start = c.where + 5;
    std::string existing = s.substr(start, end - start);
    // Both sides need parentheses because "and" binds tighter than "or": adding c=3 to "where a=1
    // or b=2" gives "where ( a=1 or b=2) and (c=3) ". The last blank keeps a following keyword
    // apart.
    std::string replaced = " (" + existing + ") and (" + std::string(condition) + ") ";
    return s.substr(0, start) + replaced + s.substr(end);
  }
  // Without a WHERE the new one has to go ahead of the first clause that must follow it.
  const std::size_t end = FirstAfter(0, {c.groupBy, c.having, c.orderBy, c.limit, c.offset}, s.size());
  return s.substr(0, end) + " where (" + std::string(condition) + ") " + s.substr(end);
}

std::string WhereEditor::DeleteWhere(std::string_view sql) {
  const Clause c = Scan(sql);
  if (c.where == std::string::npos) return std::string(sql);
  std::string s(sql);
  const std::size_t end = FirstAfter(c.where, {c.groupBy, c.having, c.orderBy, c.limit, c.offset}, s.size());
  // The blank before "where" stays, so what follows remains separated from the table name.
  return s.substr(0, c.where) + s.substr(end);
}

std::string WhereEditor::SetOrderBy(std::string_view sql, std::string_view order) {
  const Clause c = Scan(sql);
  std::string s(sql);
  bool blank = true;
  for (char ch : order)
    if (!std::isspace(static_cast<unsigned char>(ch))) blank = false;
  const std::string clause = blank ? std::string() : " order by " + std::string(order) + " ";
  if (c.orderBy != std::string::npos) {
    // Only LIMIT and OFFSET are looked for, as the clauses that may follow ORDER BY here. The old
    // order is cut up to them, and a blank order puts nothing in its place.
    const std::size_t end = FirstAfter(c.orderBy, {c.limit, c.offset}, s.size());
    return s.substr(0, c.orderBy) + clause + s.substr(end);
  }
  const std::size_t end = FirstAfter(0, {c.limit, c.offset}, s.size());
  return s.substr(0, end) + clause + s.substr(end);
}

}  // namespace platform::dataset
