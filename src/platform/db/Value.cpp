#include "platform/db/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform::db {
namespace {

std::string DateText(const vx::TDateParts& p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
  return buf;
}

std::string TimeText(const vx::TDateParts& p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", p.hour, p.minute, p.second, p.millisecond);
  return buf;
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
  if (IsNull()) return {};
  switch (type()) {
    case Type::Null: return {};
    case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
    case Type::Int32: return std::to_string(std::get<std::int32_t>(data_));
    case Type::Int64: return std::to_string(std::get<std::int64_t>(data_));
    case Type::Double: {
      double d = std::get<double>(data_);
      if (std::isnan(d)) return "NaN";
      if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, d);  // shortest text that reads back exactly
      return std::string(buf, r.ptr);
    }
    case Type::Text: return std::get<std::string>(data_);
    case Type::Date: return DateText(std::get<vx::TDate>(data_).Parts());
    case Type::Time: {
      // Only the time of day: a count above one day would otherwise carry a date part.
      double v = std::get<vx::TTime>(data_).value;
      return TimeText(vx::TDayCount::Decode(v - std::floor(v)));
    }
    case Type::DateTime: {
      auto p = std::get<vx::TDateTime>(data_).Parts();
      return DateText(p) + " " + TimeText(p);
    }
    case Type::Bytes: return {};
  }
  return {};
}

}  // namespace platform::db
