#pragma once
// Fixed-point money: a signed 64-bit count of 1/10000. 12.34 is stored as 123400.
// Arithmetic with the engine's exact rounding rules lives in the tax engine; this
// type only holds the value and converts it at the edges.
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vx {

class Currency {
 public:
  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromRaw(int64_t raw) { Currency c; c.raw_ = raw; return c; }
  // double -> Currency: value * 10000 rounded to the nearest unit, ties to even,
  // the rule of the x87/SSE conversion the stored data was produced with.
  // Throws std::out_of_range for NaN or a value outside the 64-bit range.
  static Currency FromDouble(double value);
  // Throws std::out_of_range when units * 10000 leaves the 64-bit range.
  static constexpr Currency FromInt(int64_t units) {
    if (units > INT64_MAX / kScale || units < INT64_MIN / kScale)
      throw std::out_of_range("Currency: value out of range");
    return FromRaw(units * kScale);
  }
  // Parses "-1234.5678" ("." or "," as separator, at most four decimals, no grouping).
  // Throws std::invalid_argument on anything else, a value outside the 64-bit range
  // included.
  static Currency Parse(const std::string& text);

  [[nodiscard]] constexpr int64_t Raw() const { return raw_; }
  [[nodiscard]] double ToDouble() const { return static_cast<double>(raw_) / static_cast<double>(kScale); }
  // "1234.5" style: at most four decimals, trailing zeros dropped, "." separator.
  [[nodiscard]] std::string ToString() const;
  // Fixed number of decimals (0..4), rounding half away from zero when dropping places.
  [[nodiscard]] std::string ToFixed(int decimals) const;
  [[nodiscard]] constexpr bool IsZero() const { return raw_ == 0; }

  // Arithmetic throws std::out_of_range where the result leaves the 64-bit
  // range: an amount that wrapped around would pass for a plausible one.
  constexpr Currency operator-() const {
    if (raw_ == INT64_MIN) OutOfRange();
    return FromRaw(-raw_);
  }
  friend constexpr Currency operator+(Currency a, Currency b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a.raw_, b.raw_, &r)) OutOfRange();
    return FromRaw(r);
  }
  friend constexpr Currency operator-(Currency a, Currency b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a.raw_, b.raw_, &r)) OutOfRange();
    return FromRaw(r);
  }
  // The exact product rounded to four decimals, ties to even.
  friend Currency operator*(Currency a, Currency b);
  constexpr Currency& operator+=(Currency o) { return *this = *this + o; }
  constexpr Currency& operator-=(Currency o) { return *this = *this - o; }
  friend constexpr bool operator==(Currency, Currency) = default;
  friend constexpr auto operator<=>(Currency, Currency) = default;

 private:
  [[noreturn]] static void OutOfRange() { throw std::out_of_range("Currency: value out of range"); }
  int64_t raw_ = 0;
};

}  // namespace vx
