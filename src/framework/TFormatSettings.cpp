/*
 * Writes numbers and day counts as text, and reads them back, under the separators and patterns of
 * a TFormatSettings. One regional instance serves the process, and the dot and comma variants are
 * copies of it. Number texts are assembled from the digits and exponent NumeroTexto delivers; date
 * texts come from FormatDateTime, which walks a pattern over the parts TDayCount decodes. The two
 * Try functions assign out only on success, so a caller's default survives a failed parse.
 */
#include "framework/TFormatSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <vector>

#include "framework/TextoHelper.h"
#include "platform/types/NumeroTexto.h"
#include "platform/types/TDateTime.h"

namespace vx {
namespace {

TFormatSettings& Regional() {
  static TFormatSettings fs;
  return fs;
}

TFormatSettings ComSeparador(char sep) {
  TFormatSettings fs = Regional();
  fs.DecimalSeparator = sep;
  return fs;
}

// The sign goes in front of the zeros and does not count towards width: -5 at width 2 gives "-05".
// Longer numbers are not cut.
std::string Pad(int v, int width) {
  std::string s = std::to_string(v < 0 ? -v : v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return v < 0 ? "-" + s : s;
}

// Splits "05/03/2024" into 5, 3 and 2024. On failure the vector holds the parts read so far, so
// check ok before using it.
std::vector<int> Numeros(const std::string& s, char sep, bool& ok) {
  std::vector<int> out;
  size_t start = 0;
  ok = true;
  while (true) {
    size_t p = s.find(sep, start);
    std::string part = s.substr(start, p == std::string::npos ? std::string::npos : p - start);
    // At most four digits a part, which also keeps v far from int overflow; an empty part, as in
    // "1//2", is refused.
    if (part.empty() || part.size() > 4) { ok = false; return out; }
    int v = 0;
    for (char c : part) {
      if (c < '0' || c > '9') { ok = false; return out; }
      v = v * 10 + (c - '0');
    }
    out.push_back(v);
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return out;
}

}  // namespace

const TFormatSettings& FormatoRegional() { return Regional(); }
// Assigns without a lock, so no other thread may be reading the settings meanwhile. References
// from FormatoRegional see the new values.
void DefineFormatoRegional(const TFormatSettings& fs) { Regional() = fs; }

const TFormatSettings& FormatoPonto() {
  // Copied once, at the first call: a DefineFormatoRegional that should count here has to run
  // before it. The same holds for FormatoVirgula.
  static const TFormatSettings fs = ComSeparador('.');
  return fs;
}

const TFormatSettings& FormatoVirgula() {
  static const TFormatSettings fs = ComSeparador(',');
  return fs;
}

const TFormatSettings& FormatoEnUs() {
  // The values follow the field order of TFormatSettings, so reordering that struct changes their
  // meaning.
  static const TFormatSettings fs{'.', '/', ':', "m/d/yyyy", "h:nn:ss"};
  return fs;
}

std::string FloatToStrGeral(double value, const TFormatSettings& fs, int digits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Also catches negative zero, which therefore loses its sign.
  if (value == 0.0) return "0";
  const NumeroTexto::Digitos d = NumeroTexto::Decompor(value, digits);
  std::string mant = d.digitos;
  const int exp = d.expoente;
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  std::string out;
  // exp is the power of ten of the first digit. With 15 digits, 1E14 is still written out and 1E15
  // turns scientific; at the lower end 1E-5 gives "0.00001" with a dot separator.
  if (exp >= digits || exp < -5) {
    out = mant.substr(0, 1);
    if (mant.size() > 1) out += fs.DecimalSeparator + mant.substr(1);
    out += "E" + std::to_string(exp);
  } else if (exp >= 0) {
    // Takes exp + 1 digits as the integer part: "12345" with exp 3 gives "1234" and then "5" as
    // decimals. The loop below puts back dropped zeros, so "12" with exp 3 becomes "1200".
    std::string ip = mant.substr(0, std::min<size_t>(mant.size(), exp + 1));
    while (static_cast<int>(ip.size()) < exp + 1) ip.push_back('0');
    out = ip;
    if (mant.size() > static_cast<size_t>(exp + 1)) out += fs.DecimalSeparator + mant.substr(exp + 1);
  } else {
    // For 0.00123 exp is -3, so two zeros go between the separator and "123".
    out = std::string("0") + fs.DecimalSeparator + std::string(-exp - 1, '0') + mant;
  }
  return d.negativo ? "-" + out : out;
}

std::string FloatToStrFixo(double value, int decimals, const TFormatSettings& fs) {
  // Special values are lower case here but upper case in FloatToStrGeral.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return NumeroTexto::Formatar(value, decimals < 0 ? 0 : decimals, fs.DecimalSeparator);
}

bool TryStrToFloat(const std::string& text, double& out, const TFormatSettings& fs) {
  std::string s = Trim(text);
  if (s.empty()) return false;
  // Has to come before the replacement below, which would otherwise let "1.5" pass under a comma
  // setting. Thousands separators are refused too: "1.234,5" fails.
  if (fs.DecimalSeparator != '.' && s.find('.') != std::string::npos) return false;
  for (char& c : s)
    if (c == fs.DecimalSeparator) c = '.';
  // std::from_chars does not accept a leading plus sign.
  if (s[0] == '+') s.erase(0, 1);
  // Keeps out words such as "inf" and "nan", which std::from_chars would accept.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "1.2.3" stops after "1.2" and is refused, as is a number
  // outside the range of double.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

std::string FormatDateTime(const std::string& pattern, double value, const TFormatSettings& fs) {
  TDateParts p = TDayCount::Decode(value);
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    char c = pattern[i];
    char lc = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    // n is the length of the run of equal characters, and each run is one field: "dd/mm/yyyy" on 5
    // March 2024 yields "05", "/", "03", "/" and "2024".
    size_t n = 1;
    while (i + n < pattern.size() && (pattern[i + n] == c)) ++n;
    switch (lc) {
      case 'd': out += Pad(p.day, n >= 2 ? 2 : 1); break;
      case 'm': out += Pad(p.month, n >= 2 ? 2 : 1); break;
      // Fewer than four letters give the last two digits of the year, so 2005 becomes "05".
      case 'y': out += n >= 4 ? Pad(p.year, 4) : Pad(p.year % 100, 2); break;
      case 'h': out += Pad(p.hour, n >= 2 ? 2 : 1); break;
      case 'n': out += Pad(p.minute, n >= 2 ? 2 : 1); break;
      case 's': out += Pad(p.second, n >= 2 ? 2 : 1); break;
      case 'z': out += Pad(p.millisecond, n >= 3 ? 3 : 1); break;
      case '/': out.append(n, fs.DateSeparator); break;
      case ':': out.append(n, fs.TimeSeparator); break;
      // Copied as is. There is no quoting, so the letters handled above cannot appear as literal
      // text in a pattern.
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

std::string DateToStr(double value, const TFormatSettings& fs) { return FormatDateTime(fs.ShortDateFormat, value, fs); }
std::string TimeToStr(double value, const TFormatSettings& fs) { return FormatDateTime(fs.LongTimeFormat, value, fs); }

std::string DateTimeToStr(double value, const TFormatSettings& fs) {
  std::string s = DateToStr(value, fs);
  // A whole number of days has no fraction and prints the date alone; a fraction of 0.5 adds noon.
  double frac = value - std::trunc(value);
  if (frac != 0.0) s += " " + TimeToStr(value, fs);
  return s;
}

bool TryStrToDateTime(const std::string& text, double& out, const TFormatSettings& fs) {
  std::string s = Trim(text);
  if (s.empty()) return false;
  std::string datePart, timePart;
  size_t blank = s.find(' ');
  if (blank == std::string::npos) {
    // Without a blank, the date separator decides: "05/03/2024" is a date and "10:30" a time.
    if (s.find(fs.DateSeparator) != std::string::npos) datePart = s;
    else timePart = s;
  } else {
    datePart = s.substr(0, blank);
    timePart = Trim(s.substr(blank + 1));
  }
  // Stays 0 when the text holds only a time, which then counts from day zero.
  double result = 0;
  bool ok = true;
  if (!datePart.empty()) {
    std::vector<int> n = Numeros(datePart, fs.DateSeparator, ok);
    if (!ok || n.size() != 3) return false;
    // Order of day, month and year as they appear in the short date pattern.
    int d = 0, m = 0, y = 0, idx = 0;
    char last = 0;
    for (char c : fs.ShortDateFormat) {
      char lc = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      // Comparing with last makes "dd" count as one field. Under "m/d/yyyy" the text "3/5/2024"
      // gives m = 3, d = 5 and y = 2024.
      if ((lc == 'd' || lc == 'm' || lc == 'y') && lc != last) {
        // The bound keeps a pattern with more than three such fields from reading past n.
        if (idx < 3) (lc == 'd' ? d : lc == 'm' ? m : y) = n[idx++];
      }
      last = lc;
    }
    // Two-digit years belong to this century: 24 becomes 2024 and 99 becomes 2099.
    if (y < 100) y += 2000;
    auto v = TDayCount::TryEncodeDate(y, m, d);
    if (!v) return false;
    result = *v;
  }
  if (!timePart.empty()) {
    std::vector<int> n = Numeros(timePart, fs.TimeSeparator, ok);
    // Seconds may be missing and then count as 0; a fraction such as "10:30:15.250" is refused by
    // Numeros.
    if (!ok || n.size() < 2 || n.size() > 3) return false;
    int h = n[0], mi = n[1], se = n.size() == 3 ? n[2] : 0;
    if (h > 23 || mi > 59 || se > 59) return false;
    result = TDayCount::Compose(result, TDayCount::EncodeTime(h, mi, se));
  }
  out = result;
  return true;
}

}  // namespace vx
