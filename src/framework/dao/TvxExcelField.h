#pragma once
// One cell value of a spreadsheet row with typed getters.
#include <string>

#include "framework/TVariant.h"

namespace vx {

class TvxExcelField {
 public:
  explicit TvxExcelField(TVariant AValue) : FValue(std::move(AValue)) {}
  [[nodiscard]] const TVariant& Valor() const { return FValue; }
  [[nodiscard]] bool GetIsNull() const { return !FValue.HasValue(); }
  [[nodiscard]] std::string GetAsString() const;
  [[nodiscard]] int32_t GetAsInteger() const;
  [[nodiscard]] double GetAsFloat() const;
  // The day count when the cell holds a date; 0 otherwise.
  [[nodiscard]] double GetAsDateTime() const;
  [[nodiscard]] bool GetAsBoolean() const;

 private:
  TVariant FValue;
};

}  // namespace vx
