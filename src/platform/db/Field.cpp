#include "platform/db/Field.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/db/DbError.h"
#include "platform/db/Result.h"

namespace platform::db {
namespace {

// Reads exactly `count` digits at text[pos]; false when they are not all digits.
bool Digits(std::string_view text, std::size_t& pos, std::size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int v = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  pos += count;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos < text.size() && text[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

// "hh:mm:ss[.ffffff]" → milliseconds of the day (rounded as the day count is:
// to the millisecond; 23:59:59.9996 gives a full day).
bool ParseTime(std::string_view text, std::size_t& pos, std::int64_t& milliseconds) {
  int h = 0, m = 0, s = 0;
  if (!Digits(text, pos, 2, h) || !Expect(text, pos, ':') || !Digits(text, pos, 2, m) || !Expect(text, pos, ':') ||
      !Digits(text, pos, 2, s))
    return false;
  if (h > 23 || m > 59 || s > 59) return false;  // "24:00:00" has no place in a day count
  std::int64_t micro = 0;
  int digits = 0;
  if (Expect(text, pos, '.')) {
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (digits < 6) micro = micro * 10 + (text[pos] - '0');
      ++digits;
      ++pos;
    }
  }
  for (; digits < 6; ++digits) micro *= 10;
  milliseconds = ((h * 60LL + m) * 60LL + s) * 1000LL + (micro + 500) / 1000;
  return true;
}

// "+hh", "-hh:mm", "+hh:mm:ss": the session zone offset of a zoned value, dropped.
bool SkipZone(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return true;
  if (text[pos] != '+' && text[pos] != '-') return false;
  ++pos;
  int part = 0;
  if (!Digits(text, pos, 2, part)) return false;
  while (Expect(text, pos, ':'))
    if (!Digits(text, pos, 2, part)) return false;
  return pos == text.size();
}

// The form the server gives a timestamp in, "yyyy-mm-dd hh:mm:ss" with up to
// six digits of fraction and no zone, read in one pass with the general
// reader's checks and rounding; false for anything else (the general reader
// then takes it and says what is wrong).
bool UsualTimestamp(std::string_view t, int& y, int& mo, int& d, std::int64_t& ms) {
  if (t.size() < 19 || t.size() > 26 || (t.size() > 19 && (t[19] != '.' || t.size() == 20))) return false;
  if (t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
  static constexpr unsigned char kDigit[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
  for (const unsigned char i : kDigit)
    if (t[i] < '0' || t[i] > '9') return false;
  const auto two = [&](std::size_t i) { return (t[i] - '0') * 10 + (t[i + 1] - '0'); };
  y = two(0) * 100 + two(2);
  mo = two(5);
  d = two(8);
  const int h = two(11), m = two(14), s = two(17);
  if (h > 23 || m > 59 || s > 59) return false;
  std::int64_t micro = 0;
  std::size_t i = 20;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    micro = micro * 10 + (t[i] - '0');
  }
  for (std::size_t n = t.size() > 19 ? t.size() - 20 : 0; n < 6; ++n) micro *= 10;
  ms = ((h * 60LL + m) * 60LL + s) * 1000LL + (micro + 500) / 1000;
  return true;
}

}  // namespace

std::string Field::name() const { return result_->columnName(column_); }
FieldType Field::type() const { return result_->columnType(column_); }
unsigned Field::typeOid() const { return result_->typeOid(column_); }
bool Field::IsNull() const { return PQgetisnull(result_->result_.get(), row_, column_) != 0; }

std::string_view Field::text() const {
  if (data_ == nullptr) {
    // Values are read in text form, which holds no NUL byte (bytea comes
    // escaped): the length up to the terminator is the value's, without a
    // second call into the library per value.
    data_ = PQgetvalue(result_->result_.get(), row_, column_);
    length_ = static_cast<int>(std::strlen(data_));
  }
  return std::string_view(data_, static_cast<std::size_t>(length_));
}

void Field::Fail(std::string_view wanted) const {
  std::string what = "column \"" + name() + "\" (row " + std::to_string(row_) + ")";
  if (IsNull()) throw DbError(DbError::Kind::Conversion, what + " is null, not " + std::string(wanted), {}, result_->statement());
  throw DbError(DbError::Kind::Conversion,
                what + " holds \"" + std::string(text().substr(0, 80)) + "\", which is not " + std::string(wanted), {},
                result_->statement());
}

std::string_view Field::NonNullText(std::string_view wanted) const {
  // Null reads as empty text, so only an empty text needs the null test.
  const std::string_view t = text();
  if (t.empty() && IsNull()) Fail(wanted);
  return t;
}

std::string Field::AsText() const { return IsNull() ? std::string() : std::string(text()); }

bool Field::AsBool() const {
  const std::string_view t = NonNullText("a Boolean");
  if (t == "t" || t == "true" || t == "1") return true;
  if (t == "f" || t == "false" || t == "0") return false;
  Fail("a Boolean");
}

std::int64_t Field::AsInt64() const {
  std::string_view t = NonNullText("an integer");
  std::int64_t v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || t.empty()) Fail("an integer");
  return v;
}

std::int32_t Field::AsInt32() const {
  // The usual value reads at once; anything else (null, out of range, not a
  // number) goes the long way, which says what is wrong with it.
  const std::string_view t = text();
  std::int32_t n = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
  if (r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty()) return n;
  const std::int64_t v = AsInt64();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    Fail("a 32-bit integer");
  return static_cast<std::int32_t>(v);
}

double Field::AsDouble() const {
  std::string_view t = NonNullText("a number");
  if (t == "Infinity") return std::numeric_limits<double>::infinity();
  if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || t.empty()) Fail("a number");
  return v;
}

double Field::DayCount(std::string_view wanted, bool wantDate, bool wantTime) const {
  const std::string_view t = NonNullText(wanted);
  std::size_t pos = 0;
  bool hasDate = false, hasTime = false;
  double days = 0.0;
  std::int64_t ms = 0;
  int y = 0, mo = 0, d = 0;
  if (wantDate && wantTime && UsualTimestamp(t, y, mo, d, ms)) {
    const auto serial = vx::TDayCount::TryEncodeDate(y, mo, d);
    if (!serial) Fail(wanted);
    const double fraction = static_cast<double>(ms) / 86400000.0;
    return *serial < 0 ? *serial - fraction : *serial + fraction;
  }
  // Dates are ISO (the session is opened with DateStyle ISO); "infinity" and BC dates have no day count.
  if (t.size() >= 10 && t[4] == '-') {
    if (!Digits(t, pos, 4, y) || !Expect(t, pos, '-') || !Digits(t, pos, 2, mo) || !Expect(t, pos, '-') ||
        !Digits(t, pos, 2, d))
      Fail(wanted);
    auto serial = vx::TDayCount::TryEncodeDate(y, mo, d);
    if (!serial) Fail(wanted);
    days = *serial;
    hasDate = true;
    if (Expect(t, pos, ' ')) {
      if (!ParseTime(t, pos, ms)) Fail(wanted);
      hasTime = true;
    }
  } else {
    if (!ParseTime(t, pos, ms)) Fail(wanted);
    hasTime = true;
  }
  if (!SkipZone(t, pos)) Fail(wanted);
  if ((wantDate && !hasDate) || (wantTime && !hasTime && !wantDate)) Fail(wanted);
  // Same arithmetic as TDayCount::EncodeTime, so equal times give equal counts.
  const double fraction = wantTime ? static_cast<double>(ms) / 86400000.0 : 0.0;
  if (!wantDate) return fraction;
  // Before the epoch day the count keeps the sign on the day and a positive fraction.
  return days < 0 ? days - fraction : days + fraction;
}

vx::TDate Field::AsDate() const { return vx::TDate(DayCount("a date", true, false)); }
vx::TTime Field::AsTime() const { return vx::TTime(DayCount("a time", false, true)); }
vx::TDateTime Field::AsDateTime() const { return vx::TDateTime(DayCount("a date-time", true, true)); }

Bytes Field::AsBytes() const {
  if (IsNull()) Fail("bytes");
  const std::string_view t = text();
  if (type() != FieldType::Bytes) return Bytes(t.begin(), t.end());
  std::size_t length = 0;
  std::unique_ptr<unsigned char, decltype(&PQfreemem)> raw(
      PQunescapeBytea(reinterpret_cast<const unsigned char*>(t.data()), &length), &PQfreemem);
  if (!raw) Fail("bytes");
  return Bytes(raw.get(), raw.get() + length);
}

Value Field::AsValue() const { return IsNull() ? Value() : AsValue(type()); }

Value Field::AsValue(FieldType type) const {
  if (text().empty() && IsNull()) return Value();
  switch (type) {
    case FieldType::Boolean: return Value(AsBool());
    case FieldType::SmallInt:
    case FieldType::Integer: return Value(AsInt32());
    case FieldType::LargeInt: return Value(AsInt64());
    case FieldType::Float: return Value(AsDouble());
    case FieldType::Date: return Value(AsDate());
    case FieldType::Time: return Value(AsTime());
    case FieldType::DateTime: return Value(AsDateTime());
    case FieldType::Bytes: return Value(AsBytes());
    default: return Value(AsText());
  }
}

}  // namespace platform::db
