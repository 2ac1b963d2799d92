/*
 * Turns a Value into the text sent as a statement parameter. ToParameterText delegates to
 * AppendParameterText, which leaves out null values first and then formats by the held type. Dates
 * and times are split into parts and written by shared fixed-width helpers, so a date-time is the
 * date form, a space and the time form.
 */
#include "platform/db/Value.h"

#include <charconv>
#include <cmath>

namespace platform::db {
namespace {

// Fixed-width digits written by hand: statements of thousands of date values
// format them on every run.
void Digits(std::string& out, int value, int width) {
  char buf[12];
  unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
  // Fills from the right, so 7 at width 3 gives "007". Digits beyond the width are dropped from
  // the left, so the caller must pass a width that fits, at most the 12 of buf.
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  out.append(buf, static_cast<std::size_t>(width));
}

void AppendDate(std::string& out, const vx::TDateParts& p) {
  // Years past 9999 keep all their digits, as "%04d" wrote them.
  Digits(out, p.year, p.year > 9999 ? static_cast<int>(std::to_string(p.year).size()) : 4);
  out += '-';
  Digits(out, p.month, 2);
  out += '-';
  Digits(out, p.day, 2);
}

void AppendTime(std::string& out, const vx::TDateParts& p) {
  Digits(out, p.hour, 2);
  out += ':';
  Digits(out, p.minute, 2);
  out += ':';
  Digits(out, p.second, 2);
  out += '.';
  // Three digits are needed because this is a fraction: 40 ms must read ".040", while ".40" would
  // mean 400 ms.
  Digits(out, p.millisecond, 3);
}

}  // namespace

bool Value::IsNull() const {
  switch (type()) {
    case Type::Null: return true;
    case Type::Date: return std::get<vx::TDate>(data_).IsZero();
    case Type::Time: return std::get<vx::TTime>(data_).IsZero();
    case Type::DateTime: return std::get<vx::TDateTime>(data_).IsZero();
    default: return false;
  }
}

std::string Value::ToParameterText() const {
  std::string s;
  AppendParameterText(s);
  return s;
}

void Value::AppendParameterText(std::string& out) const {
  // Empty text also appends nothing, so a caller must ask IsNull to tell the two apart.
  if (IsNull()) return;
  switch (type()) {
    case Type::Null: return;
    case Type::Bool: out += std::get<bool>(data_) ? "true" : "false"; return;
    case Type::Int32:
    case Type::Int64: {
      char buf[24];
      const auto r = type() == Type::Int32 ? std::to_chars(buf, buf + sizeof buf, std::get<std::int32_t>(data_))
                                           : std::to_chars(buf, buf + sizeof buf, std::get<std::int64_t>(data_));
      // to_chars writes no terminator, so the end pointer sets the length. The longest
      // std::int64_t takes 20 characters.
      out.append(buf, r.ptr);
      return;
    }
    case Type::Double: {
      double d = std::get<double>(data_);
      if (std::isnan(d)) {
        out += "NaN";
        return;
      }
      if (std::isinf(d)) {
        out += d > 0 ? "Infinity" : "-Infinity";
        return;
      }
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, d);  // shortest text that reads back exactly
      out.append(buf, r.ptr);
      return;
    }
    case Type::Text: out += std::get<std::string>(data_); return;
    case Type::Date: AppendDate(out, std::get<vx::TDate>(data_).Parts()); return;
    case Type::Time: {
      // Only the time of day: a count above one day would otherwise carry a date part.
      double v = std::get<vx::TTime>(data_).value;
      // floor rather than truncation keeps the fraction in 0 to 1 for negative counts too: 1.75
      // and -0.25 both leave 0.75.
      AppendTime(out, vx::TDayCount::Decode(v - std::floor(v)));
      return;
    }
    case Type::DateTime: {
      auto p = std::get<vx::TDateTime>(data_).Parts();
      AppendDate(out, p);
      out += ' ';
      AppendTime(out, p);
      return;
    }
    case Type::Bytes: return;
  }
}

}  // namespace platform::db
