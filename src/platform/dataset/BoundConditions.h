#pragma once
// Conditions that narrow a base SELECT without touching its text: the base
// becomes a sub-select and the conditions apply to its result,
//
//   select * from (<base>) as fx_base where "col" = :fx_c0 and ...
//
// Only the base result's own column names are accepted as identifiers (any
// other name is an error, never SQL) and every value travels as a bound
// parameter. Used by the typed filters and report filters of the list forms.
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Params.h"
#include "platform/db/Value.h"

namespace platform::dataset {

struct BoundCondition {
  enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Like, ILike, NotILike, IsNull, IsNotNull, Between };
  BoundCondition(std::string column_, Op op_, db::Value value_ = {}, db::Value value2_ = {})
      : column(std::move(column_)), op(op_), value(std::move(value_)), value2(std::move(value2_)) {}
  std::string column;
  Op op = Op::Equal;
  db::Value value;
  db::Value value2;  // upper bound of Between
};

class BoundConditions {
 public:
  // The narrowed text; adds the values to params as fx_c0, fx_c1, ... .
  // columns: the base's result columns (see ResultColumns). orderBy: optional
  // "col [ASC|DESC], ..." over the same columns. Throws DataSetError for a
  // column that is not among them.
  [[nodiscard]] static std::string Apply(std::string_view baseText, const std::vector<BoundCondition>& conditions,
                                         const std::vector<std::string>& columns, db::Params& params,
                                         std::string_view orderBy = {});
  // The result column names of the base text, read without fetching a row.
  [[nodiscard]] static std::vector<std::string> ResultColumns(db::Connection& connection, std::string_view baseText,
                                                              const db::Params& params);
};

}  // namespace platform::dataset
