/*
 * Converts one query column between the form the query stores and the framework's variant and
 * typed forms, going by the column's declared type as well as by the kind of value held. Value
 * reads check TemLinha first; the integer, float and text readers then try the result's source
 * field, next the row's value, and at last the general reader in IvxCampo. Writes run from
 * SetVariant through VxTipo and ParaValor into the query. The object keeps only a pointer and a
 * column index, so the query must outlive it and a read sees whatever row the query stands on at
 * that moment.
 */
#include "framework/dao/TCampoQuery.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vx {

namespace db = platform::db;

std::string TCampoQuery::Nome() const { return query_->FieldName(column_); }

// Also steers writing, since SetVariant passes this type to ParaValor. Unknown columns count as
// text, so ftUnknown comes back only for a type outside the cases listed here.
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
bool TCampoQuery::IsNull() const {
  if (!TemLinha()) return true;
  // A zero day count is null as well: date columns go by their value.
  const db::FieldType tipo = query_->FieldTypeOf(column_);
  // Other columns can ask the source field for its null flag without building a value; without a
  // source field they too fall through to the row's value.
  if (tipo != db::FieldType::Date && tipo != db::FieldType::Time && tipo != db::FieldType::DateTime)
    if (const auto f = query_->SourceField(column_)) return f->IsNull();
  return query_->Value(column_).IsNull();
}

// Covers only the kinds that pass straight into a variant. Texts and date values end in the
// default branch as null, so AsVariant has to pick those out before it calls this.
TVariant TCampoQuery::ParaVariant(const db::Value& v) {
  using T = db::Value::Type;
  if (v.IsNull()) return TVariant::Null();
  switch (v.type()) {
    case T::Bool: return *v.get_if<bool>();
    case T::Int32: return *v.get_if<std::int32_t>();
    case T::Int64: return *v.get_if<std::int64_t>();
    case T::Double: return *v.get_if<double>();
    case T::Bytes: return *v.bytes();
    default: break;
  }
  return TVariant::Null();
}

// The value must be non-null and hold a date, time or date-time: whatever is neither Time nor Date
// is read as TDateTime in the last step.
double TCampoQuery::DiaDoValor(const db::Value& v) {
  using T = db::Value::Type;
  if (v.type() == T::Time) {
    const double t = v.get_if<TTime>()->value;
    // A fraction that rounds up to a whole day is the next day's midnight: 0.
    const TDateParts p = TDayCount::Decode(t - std::floor(t));
    // Rebuilding from whole parts drops anything finer than a millisecond. A stored 1.75 loses its
    // day, decodes as 18:00:00.000 and comes back as 0.75.
    return TDayCount::EncodeTime(p.hour, p.minute, p.second, p.millisecond);
  }
  if (v.type() == T::Date) {
    const TDateParts p = v.get_if<TDate>()->Parts();
    return TDayCount::EncodeDate(p.year, p.month, p.day);
  }
  const TDateParts p = v.get_if<TDateTime>()->Parts();
  return TDayCount::Compose(TDayCount::EncodeDate(p.year, p.month, p.day),
                            TDayCount::EncodeTime(p.hour, p.minute, p.second, p.millisecond));
}

namespace {

bool EDataOuHora(db::Value::Type t) {
  return t == db::Value::Type::Date || t == db::Value::Type::Time || t == db::Value::Type::DateTime;
}

bool EDataOuHora(db::FieldType t) {
  return t == db::FieldType::Date || t == db::FieldType::Time || t == db::FieldType::DateTime;
}

}  // namespace

TVariant TCampoQuery::AsVariant() const {
  if (!TemLinha()) return TVariant::Null();
  const db::Value& v = query_->Value(column_);
  if (v.IsNull()) return TVariant::Null();
  const db::FieldType tipo = query_->FieldTypeOf(column_);
  switch (tipo) {
    case db::FieldType::Numeric: {
      // Exact text from the server, read with "." whatever the regional settings.
      const std::string s = v.ToParameterText();
      double d = 0;
      // The text "12.50" gives 12.5. Text that can't be parsed leaves d at its initial 0, because
      // from_chars does not touch the result on failure.
      std::from_chars(s.data(), s.data() + s.size(), d);
      return d;
    }
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::DateTime: {
      // The kind of value is tested as well as the column type, because DiaDoValor can't take a
      // text or a number.
      if (EDataOuHora(v.type())) return TDateTime(DiaDoValor(v));
      // Any other value in a date column is read from its text.
      const std::string s = v.ToParameterText();
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, ms = 0;
      // Parts absent from the end of the text keep their zeros: "2024-03-05" gives midnight of
      // that day, while "2024-03-05 14:07:09.250" fills all seven.
      std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d.%d", &y, &mo, &d, &h, &mi, &se, &ms);
      return TDateTime(TDayCount::Compose(TDayCount::EncodeDate(y, mo, d), TDayCount::EncodeTime(h, mi, se, ms)));
    }
    case db::FieldType::String:
    case db::FieldType::Unknown:
      if (const std::string* s = v.get_if<std::string>()) return *s;
      break;
    default: break;
  }
  // A text held in a column of another type, such as an integer column, is returned as text;
  // ParaVariant would turn it into null.
  if (const std::string* s = v.get_if<std::string>()) return *s;
  return ParaVariant(v);
}

// While the current row is unedited, integers, numbers and texts are read from
// the result's field with the very conversion that would have made its value.

int32_t TCampoQuery::AsInteger() const {
  if (!TemLinha()) return IvxCampo::AsInteger();  // reads as null
  const db::FieldType tipo = query_->FieldTypeOf(column_);
  // Without a source field, control drops to the row's value below, which is how edited rows are
  // read.
  if (tipo == db::FieldType::Integer || tipo == db::FieldType::SmallInt)
    if (const auto f = query_->SourceField(column_)) return f->IsNull() ? 0 : f->AsInt32();
  const db::Value& v = query_->Value(column_);
  if (const auto* i = v.get_if<std::int32_t>()) return *i;
  return IvxCampo::AsInteger();
}

int64_t TCampoQuery::AsLargeInt() const {
  if (!TemLinha()) return IvxCampo::AsLargeInt();  // reads as null
  const db::FieldType tipo = query_->FieldTypeOf(column_);
  // The narrower integer columns are read with AsInt32 and then widened, so no digits are lost;
  // only LargeInt columns use AsInt64.
  if (tipo == db::FieldType::LargeInt || tipo == db::FieldType::Integer || tipo == db::FieldType::SmallInt)
    if (const auto f = query_->SourceField(column_)) {
      if (f->IsNull()) return 0;
      return tipo == db::FieldType::LargeInt ? f->AsInt64() : f->AsInt32();
    }
  const db::Value& v = query_->Value(column_);
  if (const auto* i = v.get_if<std::int64_t>()) return *i;
  if (const auto* i = v.get_if<std::int32_t>()) return *i;
  return IvxCampo::AsLargeInt();
}

double TCampoQuery::AsFloat() const {
  if (!TemLinha()) return IvxCampo::AsFloat();  // reads as null
  const db::FieldType tipo = query_->FieldTypeOf(column_);
  // Numeric columns are left out on purpose of this shortcut: their exact text has to go through
  // the parsing in AsVariant.
  if (tipo == db::FieldType::Float)
    if (const auto f = query_->SourceField(column_)) return f->IsNull() ? 0.0 : f->AsDouble();
  const db::Value& v = query_->Value(column_);
  const bool colunaDeData = EDataOuHora(tipo);
  // A plain double in a date column is not returned as it stands, because AsVariant reads such a
  // value from its text; it takes the general way at the end.
  if (const auto* d = v.get_if<double>(); d != nullptr && !colunaDeData) return *d;
  if (!v.IsNull() && EDataOuHora(v.type()) && colunaDeData) return DiaDoValor(v);
  return IvxCampo::AsFloat();
}

double TCampoQuery::AsDateTime() const {
  if (!TemLinha()) return IvxCampo::AsDateTime();  // reads as null
  const db::Value& v = query_->Value(column_);
  // Both the value and the column must be of a date kind. A date value in a text column, for
  // example, is left to the general reader.
  if (!v.IsNull() && EDataOuHora(v.type()) && EDataOuHora(query_->FieldTypeOf(column_))) return DiaDoValor(v);
  return IvxCampo::AsDateTime();
}

std::string TCampoQuery::AsString() const {
  if (!TemLinha()) return IvxCampo::AsString();  // reads as null
  const db::FieldType tipo = query_->FieldTypeOf(column_);
  if (tipo == db::FieldType::String || tipo == db::FieldType::Unknown)
    if (const auto f = query_->SourceField(column_)) return f->AsText();
  const db::Value& v = query_->Value(column_);
  // Texts in numeric and date columns are held back, since AsVariant first turns them into a
  // number or a date; returning them raw would make the two readers disagree.
  if (const std::string* s = v.get_if<std::string>(); s != nullptr && tipo != db::FieldType::Numeric && !EDataOuHora(tipo))
    return *s;
  return IvxCampo::AsString();
}

// The target type picks the conversion, not the variant's own kind, except where a case below
// tests for it. A variant without a value becomes an empty database value for every type.
db::Value TCampoQuery::ParaValor(const TVariant& v, TFieldType tipo) {
  if (!v.HasValue()) return db::Value();
  switch (tipo) {
    case TFieldType::ftBoolean: return db::Value(v.ToBoolean());
    case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftWord: case TFieldType::ftShortint:
    case TFieldType::ftByte:
      // A 64-bit variant stays 64-bit even for a small integer column, so 3000000000 is passed on
      // whole instead of being cut to 32 bits.
      if (v.GetIf<int64_t>()) return db::Value(v.ToInt64());
      return db::Value(v.ToInt32());
    case TFieldType::ftLargeint: case TFieldType::ftAutoInc: case TFieldType::ftLongWord: return db::Value(v.ToInt64());
    case TFieldType::ftFloat: case TFieldType::ftSingle: case TFieldType::ftExtended: case TFieldType::ftCurrency:
    case TFieldType::ftBCD: case TFieldType::ftFMTBcd:
      return db::Value(v.ToDouble());
    // Date and time columns each keep their half of the day count: 45000.75 is stored as 45000 in
    // a date column and as 0.75 (18:00) in a time column.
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
      // For text and the remaining types the variant's own kind decides, tried in this order, with
      // its text form as the last resort.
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

// The column's type is looked up at each write, so a text assigned to a float column reaches the
// query as a double.
void TCampoQuery::SetVariant(const TVariant& value) { query_->SetValue(column_, ParaValor(value, VxTipo())); }

}  // namespace vx
