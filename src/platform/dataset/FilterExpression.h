#pragma once
// The client filter language of the datasets. It is matched against the
// display text of each row's fields and never becomes SQL:
//
//   expr    := term { "or" term }
//   term    := factor { "and" factor }
//   factor  := "not" factor | "(" expr ")" | compare
//   compare := field ( "=" | "<>" ) value
//            | field "like" value        ("%" any text, "_" one character,
//                                         "\" before "%", "_" or "\" takes it as itself)
//            | field "in" "(" value { "," value } ")"
//   value   := 'text' ('' for a quote inside) | number
//
// Keywords and values ignore case. Anything else, an unknown field or text
// after the end is an error (DataSetError), so a typo never shows all rows.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::dataset {

class FilterExpression {
 public:
  using FieldIndex = std::function<int(std::string_view)>;   // -1 when unknown
  using FieldText = std::function<std::string(int)>;         // display text of a field

  // Throws DataSetError saying what was expected where.
  [[nodiscard]] static std::unique_ptr<FilterExpression> Parse(std::string_view text, const FieldIndex& fieldIndex);
  virtual ~FilterExpression() = default;
  [[nodiscard]] virtual bool Matches(const FieldText& text) const = 0;

  // "%"/"_" pattern match, both sides already case-folded; "\" escapes the next
  // character of the pattern (as in SQL's LIKE).
  [[nodiscard]] static bool Like(std::string_view text, std::string_view pattern);
};

}  // namespace platform::dataset
