#pragma once
// A result column of a dataset query seen as the value-transfer routines' field
// view: reads the current row's value (null when there is no current row), writes
// it while the row is edited.
#include <string>

#include "framework/IvxCampo.h"
#include "platform/dataset/Query.h"
#include "platform/db/Value.h"

namespace vx {

class TCampoQuery : public IvxCampo {
 public:
  TCampoQuery(platform::dataset::Query& query, int column) : query_(&query), column_(column) {}

  [[nodiscard]] std::string Nome() const override;
  [[nodiscard]] TFieldType VxTipo() const override;
  [[nodiscard]] bool IsNull() const override;
  [[nodiscard]] TVariant AsVariant() const override;
  void SetVariant(const TVariant& value) override;
  // Typed readers that take the stored value as it is where the variant's round
  // trip would give it back unchanged (lists of thousands of rows read through
  // here); other values go the general way.
  [[nodiscard]] int32_t AsInteger() const override;
  [[nodiscard]] int64_t AsLargeInt() const override;
  [[nodiscard]] double AsFloat() const override;
  [[nodiscard]] double AsDateTime() const override;
  [[nodiscard]] std::string AsString() const override;
  [[nodiscard]] int column() const { return column_; }

  static TVariant ParaVariant(const platform::db::Value& v);
  // Day count of a date, time or date-time value as the server holds it: to the
  // millisecond, a date without its time, a time without its date.
  static double DiaDoValor(const platform::db::Value& v);
  static platform::db::Value ParaValor(const TVariant& v, TFieldType tipo);

 private:
  [[nodiscard]] bool TemLinha() const;
  platform::dataset::Query* query_;
  int column_;
};

}  // namespace vx
