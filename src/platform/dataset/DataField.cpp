/*
 * Translates between the values a dataset stores and the texts, numbers and Booleans that forms
 * use. A field holds no value: reads and writes go to the owning dataset by column index, so they
 * follow its current row and edit buffer. SetText parses by column type and ends in SetValue,
 * which needs the dataset in edit or insert mode; TextOf goes the other way. The As methods read
 * null as zero, false or an empty text, and the number and Boolean ones throw DataSetError when a
 * value does not convert.
 */
#include "platform/dataset/DataField.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/ValueText.h"
#include "platform/types/InteiroTexto.h"
#include "platform/types/NumeroTexto.h"

namespace platform::dataset {
namespace {

constexpr unsigned kTextOid = 25;

// The whole text must be used up: "12a" stops at the a and fails, as do an empty text, a leading
// blank or plus sign and a number past 64 bits.
bool ReadInt(std::string_view s, std::int64_t& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// An integer text, also as a numeric column writes a whole value ("2.00"):
// read exactly, without a double that would round past 2^53.
bool WholeText(std::string_view s, std::int64_t& out) {
  const auto v = vx::InteiroTexto::Ler(s, ".");
  if (v) out = *v;
  return v.has_value();
}

// "1.234,50" loses the dot and reads as 1234.5, but "1.234" has no comma and reads as 1.234.
// from_chars also takes "inf" and "nan", so success does not mean a finite number.
bool ReadDouble(std::string s, double& out) {
  // pt-BR: "." groups thousands, "," separates the fraction; a lone "." is also read
  // as the separator, as people type it.
  if (s.find(',') != std::string::npos) {
    std::string t;
    for (char c : s)
      if (c != '.') t += c == ',' ? '.' : c;
    s = t;
  }
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "dd/mm/yyyy", optionally followed by " hh:mm[:ss]".
bool ReadDateTime(std::string_view s, double& serial, bool wantTime) {
  int d = 0, m = 0, y = 0, h = 0, n = 0, sec = 0;
  char tail = 0;
  const std::string text(s);
  const int got = std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &d, &m, &y, &h, &n, &sec, &tail);
  // sscanf counts what it read: 3 is a date alone, 5 adds hh:mm and 6 the seconds; 4 is an hour
  // without minutes and 7 means something follows the seconds.
  if (got < 3 || got == 4 || got == 7) return false;
  if (!wantTime && got > 3) return false;
  const auto date = vx::TDayCount::TryEncodeDate(y, m, d);
  // %2d also reads a sign, hence the tests for negative parts.
  if (!date || h > 23 || n > 59 || sec > 59 || h < 0 || n < 0 || sec < 0) return false;
  serial = vx::TDayCount::Compose(*date, vx::TDayCount::EncodeTime(h, n, sec));
  return true;
}

}  // namespace

DataField::DataField(DataSet& owner, int index, std::string name, db::FieldType type, unsigned typeOid, int size)
    : owner_(&owner), index_(index), name_(std::move(name)), type_(type), typeOid_(typeOid), size_(size) {}

std::string DataField::ClassName() const {
  switch (type_) {
    // Memo and plain string columns share this type; the server's type oid tells them apart.
    case db::FieldType::String: return typeOid_ == kTextOid ? "TMemoField" : "TStringField";
    case db::FieldType::Bytes: return "TBlobField";
    case db::FieldType::SmallInt:
    case db::FieldType::Integer: return "TIntegerField";
    case db::FieldType::LargeInt: return "TLargeintField";
    case db::FieldType::Float:
    case db::FieldType::Numeric: return "TFloatField";
    case db::FieldType::Date: return "TDateField";
    case db::FieldType::Time: return "TTimeField";
    case db::FieldType::DateTime: return "TDateTimeField";
    case db::FieldType::Boolean: return "TBooleanField";
    case db::FieldType::Unknown: return "TStringField";
  }
  return "TStringField";
}

// The reference points into the dataset's row or edit buffer, so copy the value before assigning,
// reloading or closing.
const db::Value& DataField::Value() const { return owner_->Value(index_); }
const db::Value& DataField::OldValue() const { return owner_->OldValue(index_); }
void DataField::SetValue(db::Value value) { owner_->SetValue(index_, std::move(value)); }

std::string DataField::TextOf(const db::Value& value, bool display) const {
  if (display && currency_) return ValueText::CurrencyText(value);
  // trueText_ alone decides whether custom texts apply; with it set, an empty falseText_ shows
  // false as an empty text.
  if (const bool* b = value.get_if<bool>(); display && b != nullptr && !trueText_.empty())
    return *b ? trueText_ : falseText_;
  if (type_ == db::FieldType::Time && value.type() == db::Value::Type::DateTime)
    return ValueText::Text(db::Value(vx::TTime(value.get_if<vx::TDateTime>()->value)), false);
  // Numeric values are held as text, so the value alone does not tell ValueText that it is a
  // number.
  return ValueText::Text(value, type_ == db::FieldType::Numeric);
}

std::int64_t DataField::AsInteger() const {
  const db::Value& v = Value();
  if (v.IsNull()) return 0;
  if (const auto* b = v.get_if<bool>()) return *b ? 1 : 0;
  if (const auto* i = v.get_if<std::int32_t>()) return *i;
  if (const auto* i = v.get_if<std::int64_t>()) return *i;
  // 2^63 - 1 has no exact double and would round up to 2^63, so the range test for numbers below
  // includes -2^63 but excludes 2^63.
  std::int64_t out = 0;
  // A text is read exactly, never through a double that would round a
  // fraction away or a digit past 2^53: the integer forms stored texts take.
  if (const auto* t = v.get_if<std::string>()) {
    if (WholeText(*t, out)) return out;
  } else if (const auto n = ValueText::Number(v);
             n && std::isfinite(*n) && *n == std::trunc(*n) && *n >= -0x1p63 && *n < 0x1p63) {
    // Only a whole value the integer holds: a cast of anything else (a
    // fraction, infinity, NaN, 1e300) is no reading of what is stored.
    return static_cast<std::int64_t>(*n);
  }
  throw DataSetError("field \"" + name_ + "\": \"" + AsString() + "\" is not a whole number in range");
}

double DataField::AsFloat() const {
  const db::Value& v = Value();
  if (v.IsNull()) return 0;
  if (const auto n = ValueText::Number(v)) return *n;
  throw DataSetError("field \"" + name_ + "\": \"" + AsString() + "\" is not a number");
}

bool DataField::AsBoolean() const {
  const db::Value& v = Value();
  if (v.IsNull()) return false;
  if (const auto* b = v.get_if<bool>()) return *b;
  if (const auto n = ValueText::Number(v)) return *n != 0;
  // The words are fixed: AsString gives the plain text, not the ones set by setBooleanTexts.
  const std::string t = ValueText::Fold(AsString());
  if (t == "true" || t == "t" || t == "s" || t == "sim") return true;
  if (t == "false" || t == "f" || t == "n" || t == "não" || t == "nao") return false;
  throw DataSetError("field \"" + name_ + "\": \"" + AsString() + "\" is not a Boolean");
}

void DataField::SetText(std::string_view text) {
  // Holds for text columns too: an empty string cannot be stored this way, only null.
  if (text.empty()) {
    SetValue(db::Value());
    return;
  }
  auto bad = [&] { return DataSetError("\"" + std::string(text) + "\" is not a valid value for " + displayLabel()); };
  switch (type_) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer: {
      std::int64_t v = 0;
      // Read with 64 bits first, so 2147483648 is refused instead of wrapping.
      if (!ReadInt(text, v) || v < INT32_MIN || v > INT32_MAX) throw bad();
      SetValue(static_cast<std::int32_t>(v));
      return;
    }
    case db::FieldType::LargeInt: {
      std::int64_t v = 0;
      if (!ReadInt(text, v)) throw bad();
      SetValue(v);
      return;
    }
    case db::FieldType::Float: {
      double v = 0;
      if (!ReadDouble(std::string(text), v)) throw bad();
      // Money takes the cents it shows: "100,455" is stored as the 100,46 on screen.
      SetValue(currency_ ? vx::NumeroTexto::Centavos(v) : v);
      return;
    }
    case db::FieldType::Numeric: {
      double v = 0;
      // The double only proves that the text is a number; without currency, what is stored comes
      // from the typed digits, so none are lost to rounding. "1.234,50" becomes "1234.50".
      if (!ReadDouble(std::string(text), v)) throw bad();
      if (currency_ && std::isfinite(v)) {
        SetValue(vx::NumeroTexto::Formatar(v, 2, '.'));
        return;
      }
      // Kept as exact text, the way numeric values are read.
      std::string t;
      for (char c : std::string(text))
        if (c != '.' || text.find(',') == std::string_view::npos) t += c == ',' ? '.' : c;
      SetValue(t);
      return;
    }
    case db::FieldType::Boolean: {
      const std::string t = ValueText::Fold(text);
      if (t == "true" || t == "sim" || t == "s" || t == "1") SetValue(true);
      else if (t == "false" || t == "não" || t == "nao" || t == "n" || t == "0") SetValue(false);
      else throw bad();
      return;
    }
    case db::FieldType::Date: {
      double s = 0;
      if (!ReadDateTime(text, s, false)) throw bad();
      SetValue(vx::TDate(s));
      return;
    }
    case db::FieldType::DateTime: {
      double s = 0;
      if (!ReadDateTime(text, s, true)) throw bad();
      SetValue(vx::TDateTime(s));
      return;
    }
    case db::FieldType::Time: {
      int h = 0, n = 0, sec = 0;
      char tail = 0;
      const std::string t(text);
      // 2 is hh:mm, with the seconds left at 0, and 3 is hh:mm:ss; 4 means something follows the
      // seconds.
      const int got = std::sscanf(t.c_str(), "%2d:%2d:%2d%c", &h, &n, &sec, &tail);
      if (got < 2 || got > 3 || h < 0 || h > 23 || n < 0 || n > 59 || sec < 0 || sec > 59) throw bad();
      SetValue(vx::TTime::Encode(h, n, sec));
      return;
    }
    // The characters are stored byte for byte; no escape or hex form is decoded.
    case db::FieldType::Bytes: SetValue(db::Bytes(text.begin(), text.end())); return;
    case db::FieldType::String:
    case db::FieldType::Unknown: SetValue(std::string(text)); return;
  }
}

}  // namespace platform::dataset
