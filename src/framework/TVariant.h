#pragma once
// The dynamic value through which values move between dataset fields, bound
// parameters, JSON documents and entity properties. Empty (never assigned) and
// Null (SQL/JSON null) are distinct states; both mean "no value" to a Nullable.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "framework/EvxException.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace vx {

class TJsonData;

// A failed conversion between variant contents (a text that is no number, a
// Null asked for as an integer, ...).
class EVariantError : public EvxException {
 public:
  using EvxException::EvxException;
};

// Owns one JSON document with value semantics (copied with the variant).
class TJsonDocBox {
 public:
  explicit TJsonDocBox(TJsonData doc);
  TJsonDocBox(const TJsonDocBox& o);
  TJsonDocBox(TJsonDocBox&&) noexcept;
  TJsonDocBox& operator=(const TJsonDocBox& o);
  TJsonDocBox& operator=(TJsonDocBox&&) noexcept;
  ~TJsonDocBox();
  TJsonData& Get() { return *p_; }
  const TJsonData& Get() const { return *p_; }

 private:
  std::unique_ptr<TJsonData> p_;
};

struct TVarEmpty {};
struct TVarNull {};

class TVariant {
 public:
  using Bytes = std::vector<uint8_t>;
  // Type codes, as the error texts of the JSON layer print them.
  enum : uint16_t {
    varEmpty = 0, varNull = 1, varInteger = 3, varDouble = 5, varCurrency = 6, varDate = 7,
    varBoolean = 11, varInt64 = 20, varUString = 258, varJson = 271, varBytes = 0x2011
  };

  TVariant();
  TVariant(const TVariant&);
  TVariant(TVariant&&) noexcept;
  TVariant& operator=(const TVariant&);
  TVariant& operator=(TVariant&&) noexcept;
  ~TVariant();

  TVariant(bool v);
  TVariant(int32_t v);
  TVariant(int64_t v);
  TVariant(double v);
  TVariant(Currency v);
  TVariant(TDateTime v);
  TVariant(std::string v);
  TVariant(const char* v);
  TVariant(Bytes v);
  TVariant(TJsonData doc);

  static TVariant Null();
  static TVariant Empty() { return TVariant(); }

  [[nodiscard]] bool IsEmpty() const;
  [[nodiscard]] bool IsNull() const;
  // Neither empty nor null.
  [[nodiscard]] bool HasValue() const { return !IsEmpty() && !IsNull(); }
  [[nodiscard]] uint16_t VarType() const;
  [[nodiscard]] std::string TypeName() const;

  [[nodiscard]] bool IsBoolean() const { return std::holds_alternative<bool>(v_); }
  [[nodiscard]] bool IsInteger() const { return std::holds_alternative<int32_t>(v_) || std::holds_alternative<int64_t>(v_); }
  [[nodiscard]] bool IsFloat() const { return std::holds_alternative<double>(v_) || std::holds_alternative<Currency>(v_); }
  [[nodiscard]] bool IsDate() const { return std::holds_alternative<TDateTime>(v_); }
  [[nodiscard]] bool IsString() const { return std::holds_alternative<std::string>(v_); }
  [[nodiscard]] bool IsBytes() const { return std::holds_alternative<Bytes>(v_); }
  [[nodiscard]] bool IsDocument() const { return std::holds_alternative<TJsonDocBox>(v_); }

  // Text form under the regional settings: "" for empty and null, "True"/"False",
  // decimal integers, numbers in general format, dates as date (and time), a
  // document as its JSON text, bytes one character per byte.
  [[nodiscard]] std::string ToText() const;
  // Conversions; each throws EVariantError when the content cannot be converted.
  // Empty converts to 0/False/""; Null converts to nothing but text. A number
  // converts to an integer rounded to the nearest (half to even), a text only
  // when it writes a whole number; either only within the integer's range.
  [[nodiscard]] int32_t ToInt32() const;
  [[nodiscard]] int64_t ToInt64() const;
  [[nodiscard]] double ToDouble() const;
  [[nodiscard]] Currency ToCurrency() const;
  [[nodiscard]] bool ToBoolean() const;
  // A day count: dates as they are, numbers as day counts, texts read with the
  // regional date format.
  [[nodiscard]] double ToDateTime() const;
  [[nodiscard]] Bytes ToBytes() const;

  const std::string* AsString() const { return std::get_if<std::string>(&v_); }
  const TJsonData* Documento() const;
  TJsonData* Documento();

  template <class T> const T* GetIf() const { return std::get_if<T>(&v_); }

  // Exact equality of type and content (documents compare by their JSON text).
  friend bool operator==(const TVariant& a, const TVariant& b);

 private:
  [[noreturn]] void Falha(const char* alvo) const;
  std::variant<TVarEmpty, TVarNull, bool, int32_t, int64_t, double, Currency, TDateTime, std::string, Bytes,
               TJsonDocBox>
      v_;
};

}  // namespace vx
