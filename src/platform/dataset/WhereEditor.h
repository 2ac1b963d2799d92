#pragma once
// Text edits of a SELECT's WHERE and ORDER BY clauses, at the top level of the
// statement only (words inside parentheses, literals and quoted names are not
// clauses). Used by the query's where-editing operations.
#include <string>
#include <string_view>

namespace platform::dataset {

class WhereEditor {
 public:
  // Adds "(condition)" to the WHERE clause (joined by "and"), creating it when absent.
  static std::string AddWhere(std::string_view sql, std::string_view condition);
  // Removes the top-level WHERE clause; the text unchanged when there is none.
  static std::string DeleteWhere(std::string_view sql);
  // Replaces (or adds) the top-level ORDER BY clause with " order by" + order;
  // a blank order removes it.
  static std::string SetOrderBy(std::string_view sql, std::string_view order);
};

}  // namespace platform::dataset
