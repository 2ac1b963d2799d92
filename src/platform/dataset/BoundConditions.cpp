/*
 * Wraps a base SELECT as a sub-select and builds the where and order by parts around it. A caller
 * asks ResultColumns for the base's column names first and passes them to Apply, which turns each
 * condition into one SQL term and puts its values in params. Both wrap the text the same way, so
 * the names read are those the outer select sees. Nothing is kept between calls.
 */
#include "platform/dataset/BoundConditions.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/ValueText.h"
#include "platform/db/NamedSql.h"

namespace platform::dataset {
namespace {

// Inner quotes are doubled, so a"b becomes "a""b" and stays one identifier. Quoting also makes
// PostgreSQL take the case as written, so callers pass the result's own spelling from Known.
std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// The column as the result names it, matched like the datasets match names.
const std::string& Known(const std::vector<std::string>& columns, std::string_view name) {
  // An exact match wins over a loose one, so columns whose names SameName takes as equal can still
  // be told apart.
  for (const auto& c : columns)
    if (c == name) return c;
  for (const auto& c : columns)
    if (db::NamedSql::SameName(c, name)) return c;
  throw DataSetError("\"" + std::string(name) + "\" is not a column of the list");
}

std::string BaseText(std::string_view base) {
  std::string text(base);
  // A closing ";" would end the sub-select early.
  while (!text.empty() && (text.back() == ';' || text.back() == ' ' || text.back() == '\n' || text.back() == '\r' ||
                           text.back() == '\t'))
    text.pop_back();
  return text;
}

}  // namespace

std::string BoundConditions::Apply(std::string_view baseText, const std::vector<BoundCondition>& conditions,
                                   const std::vector<std::string>& columns, db::Params& params, std::string_view orderBy) {
  std::string where;
  int n = 0;
  // Each name is bound to its value in the same call, so Between is right whichever of its two
  // calls is evaluated first.
  auto param = [&](const db::Value& v) {
    const std::string name = "fx_c" + std::to_string(n++);
    params.Set(name, v);
    return ":" + name;
  };
  for (const BoundCondition& c : conditions) {
    const std::string col = Quoted(Known(columns, c.column));
    std::string term;
    using Op = BoundCondition::Op;
    switch (c.op) {
      // A comparison with null is not true in SQL, so a null value here, or a null column, selects
      // no row; IsNull is the way to ask for those.
      case Op::Equal: term = col + " = " + param(c.value); break;
      case Op::NotEqual: term = col + " <> " + param(c.value); break;
      case Op::Less: term = col + " < " + param(c.value); break;
      case Op::LessOrEqual: term = col + " <= " + param(c.value); break;
      case Op::Greater: term = col + " > " + param(c.value); break;
      case Op::GreaterOrEqual: term = col + " >= " + param(c.value); break;
      // The cast lets a pattern match numbers and dates too, against the server's text of them.
      case Op::Like: term = col + "::text like " + param(c.value); break;
      case Op::ILike: term = col + "::text ilike " + param(c.value); break;
      // A null column neither holds nor lacks the text: it is not listed.
      case Op::NotILike: term = col + "::text not ilike " + param(c.value); break;
      case Op::IsNull: term = col + " is null"; break;
      case Op::IsNotNull: term = col + " is not null"; break;
      case Op::Between: term = col + " between " + param(c.value) + " and " + param(c.value2); break;
    }
    where += (where.empty() ? " where " : " and ") + term;
  }
  std::string order;
  std::string_view rest = orderBy;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    std::vector<std::string> words;
    std::string w;
    for (char ch : item) {
      if (ch == ' ' || ch == '\t') {
        if (!w.empty()) words.push_back(w), w.clear();
      } else {
        w += ch;
      }
    }
    if (!w.empty()) words.push_back(w);
    if (words.empty()) continue;
    if (words.size() > 2) throw DataSetError("order \"" + std::string(orderBy) + "\" is not a list of columns");
    std::string dir;
    if (words.size() == 2) {
      const std::string d = ValueText::Fold(words[1]);
      // Only these two words get into the SQL; "nome DESC, id" ends as order by "nome" desc, "id".
      if (d != "asc" && d != "desc") throw DataSetError("order \"" + std::string(orderBy) + "\": \"" + words[1] + "\"");
      dir = " " + d;
    }
    order += (order.empty() ? " order by " : ", ") + Quoted(Known(columns, words[0])) + dir;
  }
  return "select * from (" + BaseText(baseText) + ") as fx_base" + where + order;
}

std::vector<std::string> BoundConditions::ResultColumns(db::Connection& connection, std::string_view baseText,
                                                        const db::Params& params) {
  // The query does run, so params must already hold the base text's own parameters.
  const db::Result r = connection.Execute("select * from (" + BaseText(baseText) + ") as fx_base limit 0", params);
  std::vector<std::string> names;
  for (int i = 0; i < r.columnCount(); ++i) names.push_back(r.columnName(i));
  return names;
}

}  // namespace platform::dataset
