#pragma once
// The value of one typed field as the writers take it and the readers give it:
// nothing, text, a 32- or 64-bit integer, a double, money, a date-time or a
// Boolean. Conversions follow what the field types need; a conversion that
// cannot be made raises EConvertError.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace dfe {

class TValorCampo {
 public:
  TValorCampo() = default;
  TValorCampo(const char* v) : v_(std::string(v != nullptr ? v : "")) {}
  TValorCampo(std::string v) : v_(std::move(v)) {}
  TValorCampo(std::string_view v) : v_(std::string(v)) {}
  TValorCampo(bool v) : v_(v) {}
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  TValorCampo(T v) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4)
      v_ = static_cast<std::int32_t>(v);
    else if constexpr (!std::is_signed_v<T> && sizeof(T) < 4)
      v_ = static_cast<std::int32_t>(v);
    else
      v_ = static_cast<std::int64_t>(v);
  }
  TValorCampo(double v) : v_(v) {}
  TValorCampo(vx::Currency v) : v_(v) {}
  TValorCampo(vx::TDateTime v) : v_(v) {}
  TValorCampo(vx::TDate v) : v_(vx::TDateTime(v.value)) {}
  TValorCampo(vx::TTime v) : v_(vx::TDateTime(v.value)) {}

  [[nodiscard]] bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  [[nodiscard]] bool IsString() const { return std::holds_alternative<std::string>(v_); }
  template <class T>
  [[nodiscard]] bool Is() const {
    return std::holds_alternative<T>(v_);
  }
  template <class T>
  [[nodiscard]] const T* GetIf() const {
    return std::get_if<T>(&v_);
  }

  // The value as text: "" for nothing, decimal integers, numbers in their
  // shortest form with ".", money with up to four decimals, "True"/"False",
  // date-times as "yyyy-mm-dd hh:nn:ss".
  [[nodiscard]] std::string AsString() const;
  // Numbers from numbers; texts through the number-text rules ("." or ",");
  // nothing is 0. Raise EConvertError otherwise (an integer out of range too).
  [[nodiscard]] std::int32_t AsInteger() const;
  [[nodiscard]] std::int64_t AsInt64() const;
  [[nodiscard]] double AsDouble() const;
  [[nodiscard]] vx::Currency AsCurrency() const;
  // Booleans; numbers are true when not 0; texts "true"/"false" in any case.
  [[nodiscard]] bool AsBoolean() const;
  // Date-times as they are, numbers as day counts, texts as date-time texts.
  [[nodiscard]] vx::TDateTime AsDateTime() const;

  friend bool operator==(const TValorCampo&, const TValorCampo&) = default;

 private:
  std::variant<std::monostate, std::string, std::int32_t, std::int64_t, double, vx::Currency, vx::TDateTime, bool> v_;
};

}  // namespace dfe
