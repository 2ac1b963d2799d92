/*
 * Converts fixed-point amounts from doubles and text, multiplies them and writes them as text,
 * working in integers apart from the double conversion. Rounding differs by direction: FromDouble
 * and multiplication send ties to the even unit, while ToFixed sends them away from zero. Results
 * outside the signed 64-bit range throw instead of wrapping.
 */
#include "Currency.h"

#include <cfenv>
#include <cmath>
#include <stdexcept>

namespace vx {

Currency Currency::FromDouble(double value) {
  if (std::isnan(value)) throw std::out_of_range("Currency: not a number");
  // Counts units of 1/10000: 0.03125 becomes 312.5 and rounds to the even 312, while 0.09375
  // becomes 937.5 and rounds to 938.
  const double scaled = value * static_cast<double>(kScale);
  // INT64_MAX has no exact double, so the bounds are 2^63 itself, both excluded; infinities fail
  // here too. The check must precede the cast, which is undefined for a value that does not fit.
  if (!(scaled > -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
    throw std::out_of_range("Currency: value out of range");
  // nearbyint follows the current rounding mode, which the program never changes
  // from the default round-to-nearest-even.
  return FromRaw(static_cast<int64_t>(std::nearbyint(scaled)));
}

Currency Currency::Parse(const std::string& text) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) { neg = text[i] == '-'; ++i; }
  // The magnitude is gathered unsigned so that the most negative value, one past the
  // largest positive, still reads.
  uint64_t whole = 0, frac = 0;
  int fracDigits = 0, digits = 0;
  bool sep = false;
  constexpr uint64_t kMaxWhole = (static_cast<uint64_t>(INT64_MAX) + 1) / kScale;  // beyond it nothing fits
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      if (!sep) {
        whole = whole * 10 + static_cast<uint64_t>(c - '0');
        // Checking after each digit keeps whole small enough that the next multiplication by ten
        // cannot wrap, however long the text.
        if (whole > kMaxWhole) throw std::invalid_argument("Currency: value out of range: " + text);
      } else {
        if (++fracDigits > 4) throw std::invalid_argument("Currency: more than four decimals: " + text);
        frac = frac * 10 + (c - '0');
      }
    } else if ((c == '.' || c == ',') && !sep) {
      sep = true;
    } else {
      throw std::invalid_argument("Currency: not a number: " + text);
    }
  }
  // Digits on either side of the separator count, so ".5" and "5." are read, while "", "-" and "."
  // are refused.
  if (digits == 0) throw std::invalid_argument("Currency: not a number: " + text);
  // Scales the fraction to four places: "12.3" gives 3, then 3000, and a raw value of 123000.
  while (fracDigits < 4) { frac *= 10; ++fracDigits; }
  const uint64_t mag = whole * static_cast<uint64_t>(kScale) + frac;  // whole <= kMaxWhole: no wrap
  const uint64_t limit = static_cast<uint64_t>(INT64_MAX) + (neg ? 1 : 0);
  if (mag > limit) throw std::invalid_argument("Currency: value out of range: " + text);
  // The subtraction is unsigned, so a magnitude of 2^63 turns into INT64_MIN without signed
  // overflow.
  return FromRaw(neg ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag));
}

Currency operator*(Currency a, Currency b) {
  const __int128 num = static_cast<__int128>(a.raw_) * b.raw_;  // at most 2^126: no wrap
  __int128 q = num / Currency::kScale;                            // truncated toward zero
  const __int128 r = num % Currency::kScale;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  // 1.5 * 0.0001 gives num 15000, q 1 and r 5000: an exact tie on an odd q, so it becomes 2. 0.5 *
  // 0.0001 ties on q 0, which is even and stays. The direction comes from num because a q of 0 has
  // lost the sign.
  if (twice > Currency::kScale || (twice == Currency::kScale && (q & 1) != 0)) q += num < 0 ? -1 : 1;
  if (q > INT64_MAX || q < INT64_MIN) Currency::OutOfRange();
  return Currency::FromRaw(static_cast<int64_t>(q));
}

std::string Currency::ToFixed(int decimals) const {
  if (decimals < 0) decimals = 0;
  if (decimals > 4) decimals = 4;
  int64_t div = 1;
  for (int i = decimals; i < 4; ++i) div *= 10;
  // Adding one before negating avoids overflow for INT64_MIN, whose magnitude fits only the
  // unsigned type.
  uint64_t mag = raw_ < 0 ? static_cast<uint64_t>(-(raw_ + 1)) + 1 : static_cast<uint64_t>(raw_);
  uint64_t q = mag / static_cast<uint64_t>(div), r = mag % static_cast<uint64_t>(div);
  // 1.2250 to two places has q 122 and r 50, so it becomes 1.23, where ties to even would give
  // 1.22.
  if (div > 1 && r * 2 >= static_cast<uint64_t>(div)) ++q;  // half away from zero
  uint64_t pow = 1;
  for (int i = 0; i < decimals; ++i) pow *= 10;
  uint64_t ip = q / pow, fp = q % pow;
  // The sign depends on the rounded value: -0.0040 to two places is "0.00".
  std::string s = (raw_ < 0 && q != 0) ? "-" : "";
  s += std::to_string(ip);
  if (decimals > 0) {
    std::string digits = std::to_string(fp);
    s += '.';
    s.append(static_cast<size_t>(decimals) - digits.size(), '0');
    s += digits;
  }
  return s;
}

std::string Currency::ToString() const {
  // Four places guarantee a point in the text, so stripping zeros stops there: "100.0000" becomes
  // "100." and then "100", never "1".
  std::string s = ToFixed(4);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace vx
