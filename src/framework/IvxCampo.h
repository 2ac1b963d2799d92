#pragma once
// One column of the current row of a result set, as the value-transfer routines
// see it. The database layer adapts its result columns to this view; tests use
// an in-memory one. Only Nome, Tipo, IsNull, AsVariant and SetVariant must be
// implemented; the typed readers derive from AsVariant by default.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/TVariant.h"

namespace vx {

// Field data types the transfer rules tell apart.
enum class TFieldType {
  ftUnknown, ftString, ftFixedChar, ftWideString, ftFixedWideChar, ftGuid, ftMemo, ftWideMemo,
  ftSmallint, ftInteger, ftWord, ftAutoInc, ftLargeint, ftLongWord, ftShortint, ftByte,
  ftBoolean, ftFloat, ftSingle, ftExtended, ftCurrency, ftBCD, ftFMTBcd,
  ftDate, ftTime, ftDateTime, ftTimeStamp,
  ftBytes, ftVarBytes, ftBlob, ftGraphic
};

class IvxCampo {
 public:
  virtual ~IvxCampo() = default;
  [[nodiscard]] virtual std::string Nome() const = 0;
  [[nodiscard]] virtual TFieldType VxTipo() const = 0;
  [[nodiscard]] virtual bool IsNull() const = 0;
  // The value, or a Null variant when the column is null.
  [[nodiscard]] virtual TVariant AsVariant() const = 0;
  // Writes the value; a Null (or empty) variant makes the column null.
  virtual void SetVariant(const TVariant& value) = 0;
  [[nodiscard]] virtual bool ReadOnly() const { return false; }

  [[nodiscard]] virtual int32_t AsInteger() const;
  [[nodiscard]] virtual int64_t AsLargeInt() const;
  [[nodiscard]] virtual double AsFloat() const;
  // Day count; 0 for null.
  [[nodiscard]] virtual double AsDateTime() const;
  // Text under the regional settings; "" for null.
  [[nodiscard]] virtual std::string AsString() const;
  // Content as 8-bit text, one character per byte.
  [[nodiscard]] virtual std::string AsAnsiString() const;
  [[nodiscard]] virtual std::vector<uint8_t> AsBytes() const;

  void Clear() { SetVariant(TVariant::Null()); }
  // Binary and memo columns.
  [[nodiscard]] bool IsBlob() const;
  [[nodiscard]] bool IsIntegerType() const;
  [[nodiscard]] bool IsFloatOrDateType() const;
  [[nodiscard]] bool IsDateTimeType() const;
};

}  // namespace vx
