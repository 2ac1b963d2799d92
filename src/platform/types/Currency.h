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

  constexpr Currency operator-() const { return FromRaw(-raw_); }
  friend constexpr Currency operator+(Currency a, Currency b) { return FromRaw(a.raw_ + b.raw_); }
  friend constexpr Currency operator-(Currency a, Currency b) { return FromRaw(a.raw_ - b.raw_); }
  constexpr Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
  constexpr Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
  friend constexpr bool operator==(Currency, Currency) = default;
  friend constexpr auto operator<=>(Currency, Currency) = default;

 private:
  int64_t raw_ = 0;
};

}  // namespace vx
