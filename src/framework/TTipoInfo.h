#pragma once
// What the framework knows of a property's declared type: its kind (how values
// move through variants), its registered name (what the type tests look at, e.g.
// "Nullable<System.Integer>", "TBlob", "TDate") and the exact storage type.
#include <string>

namespace vx {

enum class TTypeKind {
  tkUnknown, tkInteger, tkInt64, tkEnumeration, tkFloat, tkUString, tkVariant, tkDynArray, tkRecord, tkClass
};

// Exact C++ storage of a property; decides how its member is reached.
enum class TValorTipo {
  Integer, Int64, Boolean, Enumeration, Double, Currency, TDate, TTime, TDateTime, String, Variant,
  Bytes, ArrayString, ArrayInteger, ArrayInt64, ArrayDouble, ArrayCurrency, Blob,
  NullableString, NullableBoolean, NullableInteger, NullableInt64, NullableDouble, NullableCurrency,
  NullableTDate, NullableTTime, NullableTDateTime,
  Objeto,  // std::unique_ptr<E> of an entity class E (may be null)
  Lista,   // TvxEntidadeLista<E>, by value or in a std::unique_ptr (may be null)
  Outro    // a record type the framework does not know
};

struct TTipoInfo {
  TTypeKind Kind = TTypeKind::tkUnknown;
  TValorTipo Valor = TValorTipo::Outro;
  std::string Nome;
};

}  // namespace vx
