#pragma once
// One cell value of a spreadsheet row with typed getters.
#include <cstdint>
#include <string>
#include <utility>

#include "framework/TVariant.h"

namespace vx {

class TvxExcelField {
 public:
  // `onde` names the cell in errors: its column's title and its reference.
  explicit TvxExcelField(TVariant AValue, std::string onde = {}) : FValue(std::move(AValue)), FOnde(std::move(onde)) {}
  [[nodiscard]] const TVariant& Valor() const { return FValue; }
  [[nodiscard]] bool GetIsNull() const { return !FValue.HasValue(); }
  // No value, or a text of blanks only.
  [[nodiscard]] bool GetIsBlank() const;
  [[nodiscard]] std::string GetAsString() const;
  // A blank cell reads 0. Otherwise the cell must hold a whole number the
  // type holds: a number cell without a fraction, or a text of one optional
  // sign and digits (a fraction of zeros only, "12,00", as a typed value
  // writes it; no grouping). Anything else (2,5, 1E+20, "12 caixas", a date,
  // TRUE) throws EvxExcel naming the column, the cell and the value, never a
  // number the sheet does not hold.
  [[nodiscard]] int32_t GetAsInteger() const;
  [[nodiscard]] int64_t GetAsInt64() const;
  [[nodiscard]] double GetAsFloat() const;
  // The day count when the cell holds a date; 0 otherwise.
  [[nodiscard]] double GetAsDateTime() const;
  [[nodiscard]] bool GetAsBoolean() const;

 private:
  [[noreturn]] void NaoInteiro(const char* faixa) const;
  TVariant FValue;
  std::string FOnde;
};

}  // namespace vx
