#include "framework/dao/TvxExcelField.h"

#include <cstdint>

#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"

namespace vx {

std::string TvxExcelField::GetAsString() const { return GetIsNull() ? std::string() : FValue.ToText(); }

int32_t TvxExcelField::GetAsInteger() const {
  const std::string s = Trim(GetAsString());
  try {
    size_t pos = 0;
    const long v = std::stol(s, &pos);
    return pos == s.size() && v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
  } catch (...) {
    return 0;
  }
}

double TvxExcelField::GetAsFloat() const {
  double d = 0;
  return TryStrToFloat(GetAsString(), d, FormatoRegional()) ? d : 0.0;
}

double TvxExcelField::GetAsDateTime() const { return FValue.IsDate() ? FValue.ToDateTime() : 0.0; }

bool TvxExcelField::GetAsBoolean() const {
  const std::string s = LowerCase(GetAsString());
  return s == "true" || s == "yes" || s == "1";
}

}  // namespace vx
