// Parameter texts of date and time values: the fixed ISO forms the server reads.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/Value.h"

namespace {

using platform::db::Value;

struct Caso {
  const char* nome;
  Value valor;
  const char* texto;
};

// A negative serial splits into a signed day and an unsigned fraction: -1.25 is one day before
// 1899-12-30 plus a quarter of a day, hence 1899-12-29 06:00. A time alone drops its whole days,
// so 1.5 gives 12:00.
TEST(ValueText, DatasEHorasEmFormaIsoFixa) {
  const Caso casos[] = {
      {"date-time with milliseconds", Value(vx::TDateTime::Encode(2024, 1, 5, 7, 8, 9, 45)), "2024-01-05 07:08:09.045"},
      {"first year", Value(vx::TDateTime::Encode(1, 1, 1)), "0001-01-01 00:00:00.000"},
      {"last year", Value(vx::TDateTime::Encode(9999, 12, 31, 23, 59, 59, 999)), "9999-12-31 23:59:59.999"},
      {"before the epoch day", Value(vx::TDateTime(-1.25)), "1899-12-29 06:00:00.000"},
      {"date", Value(vx::TDate::Encode(2025, 6, 30)), "2025-06-30"},
      {"time", Value(vx::TTime::Encode(13, 5, 0, 7)), "13:05:00.007"},
      {"time past a day keeps the time of day", Value(vx::TTime(1.5)), "12:00:00.000"},
      {"zero date-time is null", Value(vx::TDateTime(0.0)), ""},
  };
  // The zero date-time expects an empty text, not 1899-12-30 at midnight, since zero counts as
  // null.
  for (const Caso& c : casos) EXPECT_EQ(c.valor.ToParameterText(), c.texto) << c.nome;
}

}  // namespace
