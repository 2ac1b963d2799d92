/*
 * Pins day counts in both directions: known dates are encoded to serials, and those serials are
 * decoded to the same parts. Day 0 is 1899-12-30, earlier days are negative, and the fraction of a
 * serial is the time of day. Impossible dates give a false result from the Try form, while an hour
 * of 24 throws.
 */
#include <gtest/gtest.h>

#include "platform/types/TDateTime.h"

using namespace vx;

TEST(TDayCount, KnownSerials) {
  struct Case { int y, m, d; double serial; } cases[] = {
      {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1970, 1, 1, 25569},
      {2000, 2, 29, 36585}, {2026, 3, 5, 46086}, {1899, 12, 29, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TDayCount::EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    auto p = TDayCount::Decode(c.serial);
    EXPECT_EQ(p.year, c.y);
    EXPECT_EQ(p.month, c.m);
    EXPECT_EQ(p.day, c.d);
  }
}

TEST(TDayCount, RejectsImpossibleDates) {
  EXPECT_FALSE(TDayCount::TryEncodeDate(2025, 2, 29));
  EXPECT_FALSE(TDayCount::TryEncodeDate(2026, 13, 1));
  EXPECT_FALSE(TDayCount::TryEncodeDate(2026, 4, 31));
  EXPECT_THROW(TDayCount::EncodeTime(24, 0, 0), std::invalid_argument);
}

TEST(TDayCount, TimeFractionRoundTrips) {
  TDateTime t = TDateTime::Encode(2026, 3, 5, 14, 7, 9, 500);
  auto p = t.Parts();
  EXPECT_EQ(p.hour, 14);
  EXPECT_EQ(p.minute, 7);
  EXPECT_EQ(p.second, 9);
  EXPECT_EQ(p.millisecond, 500);
  EXPECT_EQ(t.ToIso(), "2026-03-05 14:07:09");
  EXPECT_EQ(TDate::Encode(2026, 3, 5).ToIso(), "2026-03-05");
  EXPECT_EQ(TDate().ToIso(), "");
  // A negative serial keeps its time of day positive.
  auto n = TDayCount::Decode(-1.25);
  // Day and fraction are read apart: -1 is 1899-12-29 and 0.25 is 06:00. Rounding down to -2 would
  // give the 28th at 18:00.
  EXPECT_EQ(n.day, 29);
  EXPECT_EQ(n.hour, 6);
  // Encoding before the epoch composes the same way decoding reads it.
  TDateTime old = TDateTime::Encode(1850, 6, 1, 6, 0, 0);
  auto o = old.Parts();
  EXPECT_EQ(o.year, 1850);
  EXPECT_EQ(o.month, 6);
  EXPECT_EQ(o.day, 1);
  EXPECT_EQ(o.hour, 6);
}
