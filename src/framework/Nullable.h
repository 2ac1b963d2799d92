#pragma once
// Null-capable value of an entity property: a value of T plus a presence flag.
// Used for text, Boolean, 32/64-bit integers, Double, Currency, TDate, TTime and
// TDateTime. A default-constructed record holds no value and the default of T.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "framework/TVariant.h"

namespace vx {

namespace nullable_detail {
// Conversions from a variant holding a value (throw EVariantError when impossible).
inline void De(const TVariant& v, std::string& out) { out = v.ToText(); }
inline void De(const TVariant& v, bool& out) { out = v.ToBoolean(); }
inline void De(const TVariant& v, int32_t& out) { out = v.ToInt32(); }
inline void De(const TVariant& v, int64_t& out) { out = v.ToInt64(); }
inline void De(const TVariant& v, double& out) { out = v.ToDouble(); }
inline void De(const TVariant& v, Currency& out) { out = v.ToCurrency(); }
inline void De(const TVariant& v, TDate& out) { out = TDate(v.ToDateTime()); }
inline void De(const TVariant& v, TTime& out) { out = TTime(v.ToDateTime()); }
inline void De(const TVariant& v, TDateTime& out) { out = TDateTime(v.ToDateTime()); }

inline TVariant Para(const std::string& v) { return TVariant(v); }
inline TVariant Para(bool v) { return TVariant(v); }
inline TVariant Para(int32_t v) { return TVariant(v); }
inline TVariant Para(int64_t v) { return TVariant(v); }
inline TVariant Para(double v) { return TVariant(v); }
inline TVariant Para(Currency v) { return TVariant(v); }
inline TVariant Para(TDate v) { return TVariant(TDateTime(v.value)); }
inline TVariant Para(TTime v) { return TVariant(TDateTime(v.value)); }
inline TVariant Para(TDateTime v) { return TVariant(v); }

// Standard text under the regional settings.
std::string Texto(const std::string& v);
std::string Texto(bool v);
std::string Texto(int32_t v);
std::string Texto(int64_t v);
std::string Texto(double v);
std::string Texto(Currency v);
std::string Texto(TDate v);
std::string Texto(TTime v);
std::string Texto(TDateTime v);
}  // namespace nullable_detail

template <class T>
class Nullable {
 public:
  using ValueType = T;

  Nullable() = default;
  Nullable(const T& value) : FValue(value), FHasValue(true) {}  // NOLINT: implicit by design
  // Null or empty clears; any other content is converted to T (EVariantError
  // when it cannot be; the record is then unchanged).
  Nullable(const TVariant& value) {  // NOLINT: implicit by design
    if (value.HasValue()) {
      nullable_detail::De(value, FValue);
      FHasValue = true;
    }
  }
  template <class U = T, std::enable_if_t<std::is_same_v<U, std::string>, int> = 0>
  Nullable(const char* value) : FValue(value), FHasValue(true) {}  // NOLINT
  Nullable(std::nullptr_t) {}  // NOLINT: assigning nullptr clears
  // Only the null pointer may become a Nullable.
  static Nullable FromPointer(const void* p) {
    if (p != nullptr) throw std::invalid_argument("Cannot assigned non-null pointer to nullable type.");
    return Nullable();
  }
  static Nullable Create(const T& value) { return Nullable(value); }
  static Nullable Create(const TVariant& value) { return Nullable(value); }

  [[nodiscard]] bool HasValue() const { return FHasValue; }
  // The stored value with no check: the default of T when there is none.
  [[nodiscard]] const T& Value() const { return FValue; }
  [[nodiscard]] T GetValueOrDefault() const { return FHasValue ? FValue : T(); }
  [[nodiscard]] T GetValueOrDefault(const T& defaultValue) const { return FHasValue ? FValue : defaultValue; }
  [[nodiscard]] bool Equals(const Nullable& other) const {
    if (FHasValue && other.FHasValue) return FValue == other.FValue;
    return FHasValue == other.FHasValue;
  }
  // "Null" without a value.
  [[nodiscard]] std::string ToString() const { return FHasValue ? nullable_detail::Texto(FValue) : "Null"; }
  [[nodiscard]] TVariant ToVariant() const { return FHasValue ? nullable_detail::Para(FValue) : TVariant::Null(); }
  void Clear() {
    FHasValue = false;
    FValue = T();
  }

  operator T() const { return FValue; }  // NOLINT
  operator TVariant() const { return ToVariant(); }  // NOLINT
  friend bool operator==(const Nullable& a, const Nullable& b) { return a.Equals(b); }
  friend bool operator!=(const Nullable& a, const Nullable& b) { return !a.Equals(b); }

 private:
  T FValue{};
  bool FHasValue = false;
};

}  // namespace vx
