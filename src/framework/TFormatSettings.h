#pragma once
// Number and date settings used when values become text. The program's data and
// its users are Brazilian, so the regional settings default to pt-BR ("," for
// decimals, "dd/mm/yyyy", "hh:nn:ss"); SQL text uses the same settings with "."
// (FormatoPonto), display text with "," (FormatoVirgula) and JSON the en_US
// copy (FormatoEnUs).
#include <string>

namespace vx {

struct TFormatSettings {
  char DecimalSeparator = ',';
  char DateSeparator = '/';
  char TimeSeparator = ':';
  // Patterns: d/dd day, m/mm month, yy/yyyy year, h/hh hour, n/nn minute, s/ss second;
  // "/" and ":" stand for the date and time separators.
  std::string ShortDateFormat = "dd/mm/yyyy";
  std::string LongTimeFormat = "hh:nn:ss";
};

// The process's regional settings (read-only after start; tests may replace them).
const TFormatSettings& FormatoRegional();
void DefineFormatoRegional(const TFormatSettings& fs);
// The regional settings with "." as decimal separator: values written into SQL text.
const TFormatSettings& FormatoPonto();
// The regional settings with "," as decimal separator: values written as display text.
const TFormatSettings& FormatoVirgula();
// en_US: "." decimals, "m/d/yyyy"; the JSON document writes numbers with it.
const TFormatSettings& FormatoEnUs();

// General number format: at most `digits` significant digits, no thousands
// separator, trailing zeros dropped; scientific ("1E20", "1.5E-7") when the
// integer part would need more than `digits` digits or the magnitude is below 1E-5.
std::string FloatToStrGeral(double value, const TFormatSettings& fs, int digits = 15);
// Fixed number of decimals, rounding half away from zero on the decimal value of
// the double (its 15 significant digits): 2.675 gives "2.68", 1.005 "1.01".
std::string FloatToStrFixo(double value, int decimals, const TFormatSettings& fs);
// Parses a decimal number written with fs's decimal separator (an optional
// exponent, leading/trailing blanks allowed). False when it is not one.
bool TryStrToFloat(const std::string& text, double& out, const TFormatSettings& fs);

// Date and time texts of a day count under a pattern (see TFormatSettings).
std::string FormatDateTime(const std::string& pattern, double value, const TFormatSettings& fs);
std::string DateToStr(double value, const TFormatSettings& fs);
std::string TimeToStr(double value, const TFormatSettings& fs);
// Date, then a blank and the time unless the value is exactly midnight.
std::string DateTimeToStr(double value, const TFormatSettings& fs);
// Reads a text written by DateTimeToStr / DateToStr / TimeToStr under fs.
bool TryStrToDateTime(const std::string& text, double& out, const TFormatSettings& fs);

}  // namespace vx
