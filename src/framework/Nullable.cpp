/*
 * Supplies the text of a held value, one overload per value type; Nullable's ToString selects it
 * by type and calls it only when a value is present.
 */
#include "framework/Nullable.h"

#include "framework/TFormatSettings.h"

namespace vx::nullable_detail {

std::string Texto(const std::string& v) { return v; }
std::string Texto(bool v) { return v ? "True" : "False"; }
std::string Texto(int32_t v) { return std::to_string(v); }
std::string Texto(int64_t v) { return std::to_string(v); }
std::string Texto(double v) { return FloatToStrGeral(v, FormatoRegional()); }
std::string Texto(Currency v) {
  std::string s = v.ToString();
  // Where the regional separator is a comma, "12.5" becomes "12,5".
  for (char& c : s)
    if (c == '.') c = FormatoRegional().DecimalSeparator;
  return s;
}
std::string Texto(TDate v) { return DateToStr(v.value, FormatoRegional()); }
std::string Texto(TTime v) { return TimeToStr(v.value, FormatoRegional()); }
std::string Texto(TDateTime v) { return DateTimeToStr(v.value, FormatoRegional()); }

}  // namespace vx::nullable_detail
