#include "framework/TVariant.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "framework/TFormatSettings.h"
#include "framework/TJsonData.h"
#include "framework/TextoHelper.h"
#include "platform/types/InteiroTexto.h"

namespace vx {

TJsonDocBox::TJsonDocBox(TJsonData doc) : p_(std::make_unique<TJsonData>(std::move(doc))) {}
// Makes a deep copy, so the source must still hold its document; a box that was moved from has
// none until it is assigned again.
TJsonDocBox::TJsonDocBox(const TJsonDocBox& o) : p_(std::make_unique<TJsonData>(*o.p_)) {}
TJsonDocBox::TJsonDocBox(TJsonDocBox&&) noexcept = default;
TJsonDocBox& TJsonDocBox::operator=(const TJsonDocBox& o) {
  if (this != &o) p_ = std::make_unique<TJsonData>(*o.p_);
  return *this;
}
TJsonDocBox& TJsonDocBox::operator=(TJsonDocBox&&) noexcept = default;
// Destroying the owned document needs the full TJsonData type, which this file includes.
TJsonDocBox::~TJsonDocBox() = default;

TVariant::TVariant() = default;
TVariant::TVariant(const TVariant&) = default;
TVariant::TVariant(TVariant&&) noexcept = default;
TVariant& TVariant::operator=(const TVariant&) = default;
TVariant& TVariant::operator=(TVariant&&) noexcept = default;
TVariant::~TVariant() = default;

TVariant::TVariant(bool v) : v_(v) {}
TVariant::TVariant(int32_t v) : v_(v) {}
TVariant::TVariant(int64_t v) : v_(v) {}
TVariant::TVariant(double v) : v_(v) {}
TVariant::TVariant(Currency v) : v_(v) {}
TVariant::TVariant(TDateTime v) : v_(v) {}
TVariant::TVariant(std::string v) : v_(std::move(v)) {}
TVariant::TVariant(const char* v) : v_(std::string(v)) {}
TVariant::TVariant(Bytes v) : v_(std::move(v)) {}
TVariant::TVariant(TJsonData doc) : v_(TJsonDocBox(std::move(doc))) {}

TVariant TVariant::Null() {
  TVariant v;
  v.v_ = TVarNull{};
  return v;
}

bool TVariant::IsEmpty() const { return std::holds_alternative<TVarEmpty>(v_); }
bool TVariant::IsNull() const { return std::holds_alternative<TVarNull>(v_); }

uint16_t TVariant::VarType() const {
  // Indexed by the position of the stored alternative, as are the names in TypeName and the case
  // numbers below: 0 empty, 1 null, 2 boolean, 3 and 4 integers, 5 double, 6 currency, 7 date, 8
  // text, 9 bytes, 10 document. Reordering the alternatives means changing all of them together.
  static const uint16_t codes[] = {varEmpty,  varNull, varBoolean,  varInteger, varInt64, varDouble,
                                   varCurrency, varDate, varUString, varBytes,  varJson};
  return codes[v_.index()];
}

std::string TVariant::TypeName() const {
  static const char* names[] = {"Empty", "Null",   "Boolean",       "Integer",    "Int64",      "Double",
                                "Currency", "Date", "UnicodeString", "Array Byte", "JSONVariant"};
  return names[v_.index()];
}

const TJsonData* TVariant::Documento() const {
  auto* b = std::get_if<TJsonDocBox>(&v_);
  return b ? &b->Get() : nullptr;
}

TJsonData* TVariant::Documento() {
  auto* b = std::get_if<TJsonDocBox>(&v_);
  return b ? &b->Get() : nullptr;
}

void TVariant::Falha(const char* alvo) const {
  throw EVariantError("Could not convert variant of type (" + TypeName() + ") into type (" + alvo + ")");
}

namespace {

bool ParseDouble(const std::string& s, double& out) {
  // The regional format goes first, so a text that both formats can read takes its regional
  // meaning.
  return TryStrToFloat(s, out, FormatoRegional()) || TryStrToFloat(s, out, FormatoPonto());
}

}  // namespace

std::string TVariant::ToText() const {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, TVarEmpty> || std::is_same_v<T, TVarNull>) return "";
        else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
        else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) return std::to_string(x);
        else if constexpr (std::is_same_v<T, double>) return FloatToStrGeral(x, FormatoRegional());
        else if constexpr (std::is_same_v<T, Currency>) {
          std::string s = x.ToString();
          // Swaps the point for the regional separator: where that is a comma, "12.5" becomes
          // "12,5".
          for (char& c : s)
            if (c == '.') c = FormatoRegional().DecimalSeparator;
          return s;
        } else if constexpr (std::is_same_v<T, TDateTime>) return DateTimeToStr(x.value, FormatoRegional());
        else if constexpr (std::is_same_v<T, std::string>) return x;
        else if constexpr (std::is_same_v<T, Bytes>) return std::string(x.begin(), x.end());
        else return x.Get().ToJson();
      },
      v_);
}

int64_t TVariant::ToInt64() const {
  switch (v_.index()) {
    case 0: return 0;
    case 2: return std::get<bool>(v_) ? 1 : 0;
    case 3: return std::get<int32_t>(v_);
    case 4: return std::get<int64_t>(v_);
    case 5: case 6: case 7: {
      double d = ToDouble();
      // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
      // 4.
      double r = std::nearbyint(d);
      // The upper bound is 2^63, one more than the largest Int64, hence the strict comparison.
      // Written as a negated range, the test also catches NaN, for which the cast would be
      // undefined.
      if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18)) Falha("Int64");
      return static_cast<int64_t>(r);
    }
    case 8: {
      // A text is an integer only when it writes a whole number ("2,00"),
      // read exactly: through a double, "9007199254740993.0" lost its last
      // digit and "900719925474993,9930" its fraction.
      const char decimais[] = {'.', FormatoRegional().DecimalSeparator, '\0'};
      if (const auto i = InteiroTexto::Ler(Trim(std::get<std::string>(v_)), decimais)) return *i;
      Falha("Int64");
    }
    default: Falha("Int64");
  }
}

int32_t TVariant::ToInt32() const {
  int64_t v = 0;
  try {
    v = ToInt64();
  } catch (const EVariantError&) {
    // Thrown anew so that the message names Integer, the type asked for, and not Int64.
    Falha("Integer");
  }
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Falha("Integer");
  return static_cast<int32_t>(v);
}

double TVariant::ToDouble() const {
  switch (v_.index()) {
    case 0: return 0;
    case 2: return std::get<bool>(v_) ? 1 : 0;
    case 3: return std::get<int32_t>(v_);
    // Beyond 2^53 neighbouring integers can share one double, so ToInt64, ToCurrency and ToBoolean
    // read the stored integer directly instead of coming through here.
    case 4: return static_cast<double>(std::get<int64_t>(v_));
    case 5: return std::get<double>(v_);
    case 6: return std::get<Currency>(v_).ToDouble();
    case 7: return std::get<TDateTime>(v_).value;
    case 8: {
      double d = 0;
      if (ParseDouble(std::get<std::string>(v_), d)) return d;
      Falha("Double");
    }
    default: Falha("Double");
  }
}

Currency TVariant::ToCurrency() const {
  switch (v_.index()) {
    case 3: return Currency::FromInt(std::get<int32_t>(v_));
    case 4:
      try {
        return Currency::FromInt(std::get<int64_t>(v_));
      } catch (const std::out_of_range&) {
        Falha("Currency");  // past the money range: the variant's own error, not a wrapped amount
      }
    case 6: return std::get<Currency>(v_);
    case 8: {
      try {
        return Currency::Parse(Trim(std::get<std::string>(v_)));
      } catch (const std::exception&) {
      }
      break;
    }
    default: break;
  }
  try {
    return Currency::FromDouble(ToDouble());
  } catch (const std::exception&) {
    Falha("Currency");
  }
}

bool TVariant::ToBoolean() const {
  switch (v_.index()) {
    case 0: return false;
    case 2: return std::get<bool>(v_);
    case 3: return std::get<int32_t>(v_) != 0;
    case 4: return std::get<int64_t>(v_) != 0;
    case 5: return std::get<double>(v_) != 0;
    case 6: return !std::get<Currency>(v_).IsZero();
    case 8: {
      std::string s = Trim(std::get<std::string>(v_));
      std::string l;
      // Lowers ASCII letters only, so "TRUE" and "True" both match. Any other text must read as a
      // number, and then only zero is false.
      for (char c : s) l.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
      if (l == "true") return true;
      if (l == "false") return false;
      double d = 0;
      if (ParseDouble(s, d)) return d != 0;
      Falha("Boolean");
    }
    default: Falha("Boolean");
  }
}

double TVariant::ToDateTime() const {
  switch (v_.index()) {
    case 7: return std::get<TDateTime>(v_).value;
    case 8: {
      double d = 0;
      // A text is tried as a date and nothing else; it does not fall back to being read as a
      // number. Stored numbers do pass, unchanged, through the default case.
      if (TryStrToDateTime(std::get<std::string>(v_), d, FormatoRegional())) return d;
      Falha("Date");
    }
    default:
      try {
        return ToDouble();
      } catch (const EVariantError&) {
        Falha("Date");
      }
  }
}

TVariant::Bytes TVariant::ToBytes() const {
  if (auto* b = std::get_if<Bytes>(&v_)) return *b;
  // Empty and Null give no bytes. Other types give the characters of their text, so the integer 12
  // becomes the two bytes 0x31 and 0x32.
  if (IsEmpty() || IsNull()) return {};
  std::string s = ToText();
  return Bytes(s.begin(), s.end());
}

bool operator==(const TVariant& a, const TVariant& b) {
  // Types must match before values are compared: an Integer 1 and an Int64 1 are different.
  if (a.v_.index() != b.v_.index()) return false;
  // Documents are equal when they print the same, so the order of members counts.
  if (a.IsDocument()) return a.Documento()->ToJson() == b.Documento()->ToJson();
  return std::visit(
      [&](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        // Two empties or two nulls are equal by type alone. Documents were settled above, so the
        // box is listed only to keep it out of the == branch.
        if constexpr (std::is_same_v<T, TVarEmpty> || std::is_same_v<T, TVarNull> || std::is_same_v<T, TJsonDocBox>)
          return true;
        else return x == std::get<T>(b.v_);
      },
      a.v_);
}

}  // namespace vx
