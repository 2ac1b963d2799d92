/*
 * Converts between calendar dates, clock times and a serial day count in which 1899-12-30 is 0 and
 * the fraction is the time of day. Encoding counts days from 0001-01-01 and shifts them to that
 * origin; Decode reverses the shift and peels off calendar cycles. The ToIso methods format the
 * parts as text, and Now builds a local serial while NowUtc works from Unix time.
 */
#include "TDateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace vx {
namespace {
// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t kDeltaToEpoch = 693594;
// 1899-12-30 -> 1970-01-01.
constexpr double kUnixEpochSerial = 25569.0;
constexpr double kMsPerDay = 86400000.0;

// Counts the days in all years before y, with the Gregorian leap days: for 1900 that is 693595.
int64_t DaysBeforeYear(int64_t y) {
  --y;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

// Row 1 is for leap years. Column m - 1 holds the days before month m and column m the days
// through its end, so February 2024 has 60 - 31 = 29 days.
const int kDaysBefore[2][13] = {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
                                {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
}  // namespace

bool TDayCount::IsLeapYear(int y) { return (y % 4 == 0) && (y % 100 != 0 || y % 400 == 0); }

int TDayCount::DaysInMonth(int y, int m) {
  if (m < 1 || m > 12) return 0;
  const int* t = kDaysBefore[IsLeapYear(y) ? 1 : 0];
  return t[m] - t[m - 1];
}

std::optional<double> TDayCount::TryEncodeDate(int y, int m, int d) {
  // The month is checked before it is used as a table index below.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
  // 1900-01-01 is day 693595 + 0 + 1 = 693596, which gives serial 2.
  int64_t days = DaysBeforeYear(y) + kDaysBefore[IsLeapYear(y) ? 1 : 0][m - 1] + d;
  return static_cast<double>(days - kDeltaToEpoch);
}

double TDayCount::EncodeDate(int y, int m, int d) {
  auto v = TryEncodeDate(y, m, d);
  if (!v) throw std::invalid_argument("invalid date " + std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d));
  return *v;
}

double TDayCount::EncodeTime(int h, int n, int s, int ms) {
  if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
    throw std::invalid_argument("invalid time");
  // The result is a fraction of a day below 1: 18:00 gives 0.75.
  return (((h * 60.0 + n) * 60.0 + s) * 1000.0 + ms) / kMsPerDay;
}

TDateParts TDayCount::Decode(double serial) {
  TDateParts p;
  // Work in whole milliseconds from the epoch day so that 23:59:59.9995 rolls over cleanly.
  // Negative serials keep the sign on the day and a positive fraction, as the count is defined.
  int64_t totalMs = static_cast<int64_t>(std::llround(serial * kMsPerDay));
  // Division truncates toward zero: -1.25 gives day -1 and a remainder of six hours, so it reads
  // as 1899-12-29 06:00.
  int64_t day = totalMs / static_cast<int64_t>(kMsPerDay);
  int64_t msOfDay = std::llabs(totalMs % static_cast<int64_t>(kMsPerDay));
  int64_t n = day + kDeltaToEpoch;  // day number from 0001-01-01 = 1
  // Days before 0001-01-01 return the parts with their default values.
  if (n <= 0) return p;
  --n;
  int64_t y = 1;
  // The cycles of 400, 100, 4 and 1 years have 146097, 36524, 1461 and 365 days; n is zero-based
  // from here on.
  int64_t q400 = n / 146097; n %= 146097; y += q400 * 400;
  int64_t q100 = n / 36524; n %= 36524;
  // The last day of a 400-year cycle would count as a fifth century. For 2000-12-31 n is 146096,
  // which gives q100 4, corrected to 3 with 36524 days left; the year step below needs the same
  // correction and ends at day 365 of 2000.
  if (q100 == 4) { q100 = 3; n += 36524; }
  y += q100 * 100;
  int64_t q4 = n / 1461; n %= 1461; y += q4 * 4;
  int64_t q1 = n / 365; n %= 365;
  if (q1 == 4) { q1 = 3; n += 365; }
  y += q1;
  int leap = IsLeapYear(static_cast<int>(y)) ? 1 : 0;
  int m = 1;
  while (m < 12 && n >= kDaysBefore[leap][m]) ++m;
  p.year = static_cast<int>(y);
  p.month = m;
  p.day = static_cast<int>(n - kDaysBefore[leap][m - 1] + 1);
  p.hour = static_cast<int>(msOfDay / 3600000);
  p.minute = static_cast<int>(msOfDay / 60000 % 60);
  p.second = static_cast<int>(msOfDay / 1000 % 60);
  p.millisecond = static_cast<int>(msOfDay % 1000);
  return p;
}

double TDayCount::FromUnixSeconds(double seconds) { return kUnixEpochSerial + seconds / 86400.0; }
double TDayCount::ToUnixSeconds(double serial) { return (serial - kUnixEpochSerial) * 86400.0; }

double TDayCount::NowUtc() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return FromUnixSeconds(static_cast<double>(ms) / 1000.0);
}

double TDayCount::Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  // Milliseconds and seconds come from the same clock reading, so they cannot fall on different
  // sides of a second.
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0. A leap second may give tm_sec 60, which EncodeTime
  // refuses, so it is held at 59.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(ms));
}

std::string TDateTime::ToIso() const {
  // A zero value gives an empty text here and in TDate, but TTime has no such check, because zero
  // there is midnight, "00:00:00".
  if (IsZero()) return {};
  auto p = Parts();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
  return buf;
}

std::string TDate::ToIso() const {
  if (IsZero()) return {};
  auto p = Parts();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buf;
}

std::string TTime::ToIso() const {
  auto p = Parts();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buf;
}

}  // namespace vx
