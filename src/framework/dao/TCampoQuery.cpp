#include "framework/dao/TCampoQuery.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vx {

namespace db = platform::db;

std::string TCampoQuery::Nome() const { return query_->FieldName(column_); }

TFieldType TCampoQuery::VxTipo() const {
  switch (query_->FieldTypeOf(column_)) {
    case db::FieldType::Boolean: return TFieldType::ftBoolean;
    case db::FieldType::SmallInt: return TFieldType::ftSmallint;
    case db::FieldType::Integer: return TFieldType::ftInteger;
    case db::FieldType::LargeInt: return TFieldType::ftLargeint;
    case db::FieldType::Float: return TFieldType::ftFloat;
    case db::FieldType::Numeric: return TFieldType::ftFMTBcd;
    case db::FieldType::String: return TFieldType::ftWideString;
    case db::FieldType::Date: return TFieldType::ftDate;
    case db::FieldType::Time: return TFieldType::ftTime;
    case db::FieldType::DateTime: return TFieldType::ftDateTime;
    case db::FieldType::Bytes: return TFieldType::ftBlob;
    case db::FieldType::Unknown: return TFieldType::ftWideString;
  }
  return TFieldType::ftUnknown;
}

bool TCampoQuery::TemLinha() const { return query_->Active() && !query_->Eof(); }

// A result without rows still has its columns: their values read as null.
bool TCampoQuery::IsNull() const { return !TemLinha() || query_->Value(column_).IsNull(); }

TVariant TCampoQuery::ParaVariant(const db::Value& v) {
  using T = db::Value::Type;
  if (v.IsNull()) return TVariant::Null();
  switch (v.type()) {
    case T::Bool: return v.ToParameterText() == "true";
    case T::Int32: return static_cast<int32_t>(std::stol(v.ToParameterText()));
    case T::Int64: return static_cast<int64_t>(std::stoll(v.ToParameterText()));
    case T::Double: {
      const std::string s = v.ToParameterText();
      double d = 0;
      std::from_chars(s.data(), s.data() + s.size(), d);
      return d;
    }
    case T::Bytes: return *v.bytes();
    default: break;
  }
  return TVariant::Null();
}

TVariant TCampoQuery::AsVariant() const {
  if (!TemLinha()) return TVariant::Null();
  const db::Value& v = query_->Value(column_);
  if (v.IsNull()) return TVariant::Null();
  switch (query_->FieldTypeOf(column_)) {
    case db::FieldType::Numeric: {
      // Exact text from the server, read with "." whatever the regional settings.
      const std::string s = v.ToParameterText();
      double d = 0;
      std::from_chars(s.data(), s.data() + s.size(), d);
      return d;
    }
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::DateTime: {
      // The value object keeps the day count; its text form is ISO.
      using T = db::Value::Type;
      const std::string s = v.ToParameterText();
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, ms = 0;
      double r = 0;
      if (v.type() == T::Time) {
        std::sscanf(s.c_str(), "%d:%d:%d.%d", &h, &mi, &se, &ms);
        r = TDayCount::EncodeTime(h, mi, se, ms);
      } else {
        std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &se, &ms);
        double dia = TDayCount::EncodeDate(y, mo, d);
        double hora = TDayCount::EncodeTime(h, mi, se, ms);
        r = dia < 0 ? dia - hora : dia + hora;
      }
      return TDateTime(r);
    }
    case db::FieldType::String:
    case db::FieldType::Unknown:
      if (v.type() == db::Value::Type::Text) return v.ToParameterText();
      break;
    default: break;
  }
  if (v.type() == db::Value::Type::Text) return v.ToParameterText();
  return ParaVariant(v);
}

db::Value TCampoQuery::ParaValor(const TVariant& v, TFieldType tipo) {
  if (!v.HasValue()) return db::Value();
  switch (tipo) {
    case TFieldType::ftBoolean: return db::Value(v.ToBoolean());
    case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord: case TFieldType::ftShortint:
    case TFieldType::ftByte:
      if (v.GetIf<int64_t>()) return db::Value(v.ToInt64());
      return db::Value(v.ToInt32());
    case TFieldType::ftLargeint: case TFieldType::ftAutoInc: case TFieldType::ftLongWord: return db::Value(v.ToInt64());
    case TFieldType::ftFloat: case TFieldType::ftSingle: case TFieldType::ftExtended: case TFieldType::ftCurrency:
    case TFieldType::ftBCD: case TFieldType::ftFMTBcd:
      return db::Value(v.ToDouble());
    case TFieldType::ftDate: return db::Value(TDate(std::floor(v.ToDateTime())));
    case TFieldType::ftTime: {
      const double t = v.ToDateTime();
      return db::Value(TTime(t - std::floor(t)));
    }
    case TFieldType::ftDateTime: case TFieldType::ftTimeStamp: return db::Value(TDateTime(v.ToDateTime()));
    case TFieldType::ftBlob: case TFieldType::ftGraphic: case TFieldType::ftBytes: case TFieldType::ftVarBytes:
      if (v.IsBytes()) return db::Value(v.ToBytes());
      return db::Value(v.ToText());
    default:
      if (const std::string* s = v.AsString()) return db::Value(*s);
      if (v.GetIf<int32_t>()) return db::Value(v.ToInt32());
      if (v.GetIf<int64_t>()) return db::Value(v.ToInt64());
      if (v.IsBoolean()) return db::Value(v.ToBoolean());
      if (v.IsDate()) return db::Value(TDateTime(v.ToDateTime()));
      if (v.IsFloat()) return db::Value(v.ToDouble());
      if (v.IsBytes()) return db::Value(v.ToBytes());
      return db::Value(v.ToText());
  }
}

void TCampoQuery::SetVariant(const TVariant& value) { query_->SetValue(column_, ParaValor(value, VxTipo())); }

}  // namespace vx
