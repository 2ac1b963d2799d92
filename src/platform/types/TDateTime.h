#pragma once
// Day-count date and time values: days since 1899-12-30, the time of day as
// the fraction. 0 means "no date" everywhere in the program (empty text, SQL
// null, JSON null). Date, time and date-time are distinct types so that
// property kinds can be told apart at compile time; all three share the count.
#include <cstdint>
#include <optional>
#include <string>

namespace vx {

struct TDateParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The day count shared by the three types.
class TDayCount {
 public:
  // Serial of a calendar date (proleptic Gregorian); throws std::invalid_argument
  // for an impossible date.
  static double EncodeDate(int year, int month, int day);
  // Fraction of a day; throws std::invalid_argument outside 00:00:00.000-23:59:59.999.
  static double EncodeTime(int hour, int minute, int second, int millisecond = 0);
  [[nodiscard]] static std::optional<double> TryEncodeDate(int year, int month, int day);
  // Date serial + time fraction. Before 1899-12-30 the day is negative and the time
  // still counts forward, so the fraction is subtracted (-1.25 is 1899-12-29 06:00).
  static double Compose(double date, double time) { return date < 0 ? date - time : date + time; }
  // Splits a serial into its calendar parts, rounding to the millisecond.
  static TDateParts Decode(double serial);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);
  // Local wall-clock time of this machine.
  static double Now();
  // Current UTC time.
  static double NowUtc();
  // Seconds since the Unix epoch <-> serial (no zone applied).
  static double FromUnixSeconds(double seconds);
  static double ToUnixSeconds(double serial);
};

class TDateTime {
 public:
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double serial) : value(serial) {}
  static TDateTime Encode(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    return TDateTime(TDayCount::Compose(TDayCount::EncodeDate(y, m, d), TDayCount::EncodeTime(h, n, s, ms)));
  }
  [[nodiscard]] bool IsZero() const { return value == 0.0; }
  [[nodiscard]] TDateParts Parts() const { return TDayCount::Decode(value); }
  // "yyyy-mm-dd hh:nn:ss" (or "" for 0).
  [[nodiscard]] std::string ToIso() const;
  friend bool operator==(const TDateTime&, const TDateTime&) = default;
  friend auto operator<=>(const TDateTime&, const TDateTime&) = default;
  double value = 0.0;
};

class TDate {
 public:
  constexpr TDate() = default;
  constexpr explicit TDate(double serial) : value(serial) {}
  static TDate Encode(int y, int m, int d) { return TDate(TDayCount::EncodeDate(y, m, d)); }
  [[nodiscard]] bool IsZero() const { return value == 0.0; }
  [[nodiscard]] TDateParts Parts() const { return TDayCount::Decode(value); }
  // "yyyy-mm-dd" (or "" for 0).
  [[nodiscard]] std::string ToIso() const;
  friend bool operator==(const TDate&, const TDate&) = default;
  friend auto operator<=>(const TDate&, const TDate&) = default;
  double value = 0.0;
};

class TTime {
 public:
  constexpr TTime() = default;
  constexpr explicit TTime(double serial) : value(serial) {}
  static TTime Encode(int h, int n, int s, int ms = 0) { return TTime(TDayCount::EncodeTime(h, n, s, ms)); }
  [[nodiscard]] bool IsZero() const { return value == 0.0; }
  [[nodiscard]] TDateParts Parts() const { return TDayCount::Decode(value); }
  // "hh:nn:ss".
  [[nodiscard]] std::string ToIso() const;
  friend bool operator==(const TTime&, const TTime&) = default;
  friend auto operator<=>(const TTime&, const TTime&) = default;
  double value = 0.0;
};

}  // namespace vx
