#include "framework/dao/TvxExcelField.h"

#include <cmath>
#include <limits>

#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "framework/dao/EvxExcel.h"
#include "platform/types/InteiroTexto.h"

namespace vx {

std::string TvxExcelField::GetAsString() const { return GetIsNull() ? std::string() : FValue.ToText(); }

bool TvxExcelField::GetIsBlank() const { return GetIsNull() || (FValue.IsString() && Trim(FValue.ToText()).empty()); }

void TvxExcelField::NaoInteiro(const char* faixa) const {
  throw EvxExcel("O valor \"" + FValue.ToText() + "\"" + (FOnde.empty() ? std::string() : " " + FOnde) +
                 " não é um número inteiro " + faixa + ".");
}

int64_t TvxExcelField::GetAsInt64() const {
  constexpr const char* kFaixa = "de -9223372036854775808 a 9223372036854775807";
  if (GetIsBlank()) return 0;
  if (FValue.IsString()) {
    // The same exact reading as every other integer text: digits one by
    // one, never through a double.
    const char decimais[] = {'.', FormatoRegional().DecimalSeparator, '\0'};
    if (const auto v = InteiroTexto::Ler(Trim(FValue.ToText()), decimais)) return *v;
    NaoInteiro(kFaixa);
  }
  if (FValue.IsInteger()) return FValue.ToInt64();
  if (FValue.IsFloat()) {
    // A number cell is a double: whole and inside the 64-bit range, or no
    // integer at all (no rounding, no cast of 1E+20 or of a fraction).
    const double d = FValue.ToDouble();
    if (std::isfinite(d) && d == std::trunc(d) && d >= -0x1p63 && d < 0x1p63) return static_cast<int64_t>(d);
  }
  // A date, a Boolean, an error text of the sheet: no count of anything.
  NaoInteiro(kFaixa);
}

int32_t TvxExcelField::GetAsInteger() const {
  constexpr const char* kFaixa = "de -2147483648 a 2147483647";
  int64_t v = 0;
  try {
    v = GetAsInt64();
  } catch (const EvxExcel&) {
    NaoInteiro(kFaixa);
  }
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) NaoInteiro(kFaixa);
  return static_cast<int32_t>(v);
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
