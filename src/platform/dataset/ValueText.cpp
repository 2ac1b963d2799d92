/*
 * Turns typed database values into display text and reads them back as numbers, and orders them
 * for sorting. Text picks a rendering by the value's type and leaves the digits and separators to
 * the small helpers above it. Number is the numeric reading that both CurrencyText and Compare
 * rest on, while Compare also builds on Fold and Collate when values have to be ordered as text.
 * Nothing is kept between calls, so each result depends on the arguments alone.
 */
#include "platform/dataset/ValueText.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/types/NumeroTexto.h"

namespace platform::dataset {
namespace {

// Ten characters and the terminator fit in the 16 bytes; snprintf would cut a longer text rather
// than overrun the buffer.
std::string DateText(const vx::TDateParts& p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
  return buf;
}

std::string TimeText(const vx::TDateParts& p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
  return buf;
}

// "12.500" -> "12,5"; "3.000" -> "3"; "-0.10" -> "-0,1".
std::string NumericText(std::string s) {
  // Zeros are dropped only after a decimal point, so "100" stays "100". A text with an exponent is
  // left out too, since "1.5e10" would otherwise lose the last zero of its exponent.
  const auto dot = s.find('.');
  if (dot != std::string::npos && s.find_first_of("eE") == std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // Runs for exponent texts as well: "1.5e10" becomes "1,5e10".
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Gives 0 for a value that is no date or time, which can't be told from a real 0, so Compare calls
// it only after IsTemporal.
double Serial(const db::Value& v) {
  if (const auto* d = v.get_if<vx::TDate>()) return d->value;
  if (const auto* t = v.get_if<vx::TTime>()) return t->value;
  if (const auto* dt = v.get_if<vx::TDateTime>()) return dt->value;
  return 0;
}

bool IsTemporal(const db::Value& v) {
  return v.type() == db::Value::Type::Date || v.type() == db::Value::Type::Time ||
         v.type() == db::Value::Type::DateTime;
}

}  // namespace

std::string ValueText::FloatText(double value) {
  // NaN and the infinities have no digits to shorten, so they take their parameter spelling and
  // skip the separator change.
  if (std::isnan(value) || std::isinf(value)) return db::Value(value).ToParameterText();
  return NumericText(vx::NumeroTexto::Curto(value));
}

std::string ValueText::Text(const db::Value& value, bool numericText) {
  if (value.IsNull()) return {};
  switch (value.type()) {
    case db::Value::Type::Null: return {};
    case db::Value::Type::Bool: return *value.get_if<bool>() ? "True" : "False";
    case db::Value::Type::Int32:
    case db::Value::Type::Int64: return value.ToParameterText();
    case db::Value::Type::Double: return FloatText(*value.get_if<double>());
    // The flag matters only here: a text column holding "1.50" must come out untouched, a numeric
    // one as "1,5".
    case db::Value::Type::Text: return numericText ? NumericText(*value.get_if<std::string>()) : *value.get_if<std::string>();
    case db::Value::Type::Date: return DateText(value.get_if<vx::TDate>()->Parts());
    case db::Value::Type::Time: {
      // Only the fraction of the day is a time. Subtracting the floor keeps it in 0 to 1 for
      // negative values too: -0.25 gives 0.75, which is 18:00:00.
      const double v = value.get_if<vx::TTime>()->value;
      return TimeText(vx::TDayCount::Decode(v - std::floor(v)));
    }
    case db::Value::Type::DateTime: {
      const auto p = value.get_if<vx::TDateTime>()->Parts();
      return DateText(p) + " " + TimeText(p);
    }
    case db::Value::Type::Bytes: {
      // The bytes are copied one for one, with no hex or escape form.
      const auto& b = *value.bytes();
      return std::string(b.begin(), b.end());
    }
  }
  return {};
}

std::string ValueText::CurrencyText(const db::Value& value) {
  const auto n = Number(value);
  // What has no finite number, such as a word or NaN, is shown as its plain text instead of an
  // amount.
  if (!n || !std::isfinite(*n)) return Text(value, true);
  return vx::NumeroTexto::Moeda(*n, 2);
}

std::optional<double> ValueText::Number(const db::Value& value) {
  switch (value.type()) {
    case db::Value::Type::Int32: return static_cast<double>(*value.get_if<std::int32_t>());
    case db::Value::Type::Int64: return static_cast<double>(*value.get_if<std::int64_t>());
    case db::Value::Type::Double: return *value.get_if<double>();
    case db::Value::Type::Text: {
      // A numeric column holds these too, spelled so by the server; the
      // machine form has no words.
      const std::string& t = *value.get_if<std::string>();
      // Matched exactly, case included, before the general number reader gets the text.
      if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
      if (t == "Infinity") return std::numeric_limits<double>::infinity();
      if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
      return vx::NumeroTexto::Ler(t);
    }
    default: return std::nullopt;
  }
}

std::string ValueText::Fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'A' && c <= 'Z') {
      // Bytes of a multi-byte UTF-8 character are all 0x80 or above, so this branch can't hit the
      // middle of one.
      out += static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < text.size()) {
      // U+00C0..U+00DE (but U+00D7, the multiplication sign) fold to U+00E0..U+00FE.
      auto n = static_cast<unsigned char>(text[i + 1]);
      // Only the second byte changes: "Á" is C3 81 and becomes C3 A1, "á". The folded text
      // therefore keeps the length of the input.
      if (n >= 0x80 && n <= 0x9E && n != 0x97) n = static_cast<unsigned char>(n + 0x20);
      out += static_cast<char>(c);
      out += static_cast<char>(n);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string ValueText::Collate(std::string_view text) {
  // Folded text with the Latin-1 accents taken off: "Águas" sorts with "aguas".
  static const char* const kBase = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00E0..U+00FF
  // Folding first means the table needs only the lower-case half of the range.
  const std::string folded = Fold(text);
  std::string out;
  out.reserve(folded.size());
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto c = static_cast<unsigned char>(folded[i]);
    if (c == 0xC3 && i + 1 < folded.size()) {
      const auto n = static_cast<unsigned char>(folded[i + 1]);
      if (n >= 0xA0 && n <= 0xBF) {
        // Two bytes become one letter: "ç" is C3 A7, so index 7 gives "c". The extra step of i
        // passes over the second byte, which would otherwise be copied as a stray.
        out += kBase[n - 0xA0];
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

int ValueText::Compare(const db::Value& a, const db::Value& b, bool numericText) {
  const bool an = a.IsNull(), bn = b.IsNull();
  // Two nulls are equal, so a sort leaves them side by side at the front.
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (a.type() == db::Value::Type::Bool && b.type() == db::Value::Type::Bool)
    return static_cast<int>(*a.get_if<bool>()) - static_cast<int>(*b.get_if<bool>());
  if (IsTemporal(a) && IsTemporal(b)) {
    const double x = Serial(a), y = Serial(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const bool textA = a.type() == db::Value::Type::Text, textB = b.type() == db::Value::Type::Text;
  const auto x = Number(a), y = Number(b);
  // Both sides must read as numbers. With numericText "10" follows "9"; without it two texts go on
  // to the text comparison, where "10" comes first.
  if (x && y && (numericText || (!textA && !textB))) return *x < *y ? -1 : (*x > *y ? 1 : 0);
  const std::string ta = Text(a, false), tb = Text(b, false);
  const int collated = Collate(ta).compare(Collate(tb));
  if (collated != 0) return collated < 0 ? -1 : 1;
  // Ties are broken in steps: "agua" and "água" collate alike and are split here by the accent,
  // while "Agua" and "agua" differ only in the raw bytes below. The result is 0 only for identical
  // texts.
  const int folded = Fold(ta).compare(Fold(tb));
  if (folded != 0) return folded < 0 ? -1 : 1;
  const int raw = ta.compare(tb);
  return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

}  // namespace platform::dataset
