/*
 * Moves values between entity properties and the outside, guided by the type description in
 * TPropriedade. Dataset fields enter through SetValueFromField, variants through
 * SetValueFromVariant, and GetValueUnwrapped reads a property back as a variant. Tipo.Kind picks
 * the broad case and Tipo.Valor the exact C++ type, which must be the one given to Ref, since Ref
 * reaches straight into the entity. Nullable properties take their own path both ways, through
 * GetNullableAsVariant and SetNullableFromVariant. A missing value clears a Nullable, whereas for
 * a plain property the outcome depends on its kind and its source.
 */
#include "framework/TransferenciaValor.h"

#include <charconv>

#include "framework/EvxException.h"
#include "framework/Nullable.h"
#include "framework/RTTIHelper.h"
#include "framework/TBlob.h"
#include "framework/TextoHelper.h"
#include "framework/TvxEntidade.h"

namespace vx {
namespace {

using V = TValorTipo;

// T must be the value type the property was declared with; GetNullableAsVariant checks that before
// it calls.
template <class T>
TVariant NullableVar(const TPropriedade& p, const TvxEntidade& e) {
  return p.Ref<Nullable<T>>(e).ToVariant();
}

// Text to integer as the program's integer readers do it: leading blanks and a
// sign accepted, nothing after the digits; 0 when it is no integer.
template <class I>
I StrToIntDef0(const std::string& s) {
  size_t a = 0;
  while (a < s.size() && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  // from_chars reads a minus sign itself but refuses a plus, so the plus is skipped by hand.
  if (a < s.size() && s[a] == '+') ++a;
  I v = 0;
  auto r = std::from_chars(s.data() + a, s.data() + s.size(), v);
  // Overflow and leftover characters both end as 0: "12" gives 12, while "12.5" and "12 " give 0.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return 0;
  return v;
}

bool IsBooleanProp(const TPropriedade& p) { return p.Tipo.Valor == V::Boolean; }

void DefineEnum(const TPropriedade& p, TvxEntidade& e, int64_t ordinal) {
  // A Boolean has the enumeration kind but is stored as a bool, so it is written directly. Other
  // enumerations go through their own setter, and one without a setter stays untouched.
  if (IsBooleanProp(p)) p.Ref<bool>(e) = ordinal != 0;
  else if (p.DefineOrdinal) p.DefineOrdinal(e, ordinal);
}

// A float property (double, Currency, dates) set from a day count or number.
void DefineFloat(const TPropriedade& p, TvxEntidade& e, double v) {
  // The exact type decides which member type is written; a type not listed leaves the entity as it
  // was.
  switch (p.Tipo.Valor) {
    case V::Double: p.Ref<double>(e) = v; break;
    case V::Currency: p.Ref<Currency>(e) = Currency::FromDouble(v); break;
    case V::TDate: p.Ref<TDate>(e) = TDate(v); break;
    case V::TTime: p.Ref<TTime>(e) = TTime(v); break;
    case V::TDateTime: p.Ref<TDateTime>(e) = TDateTime(v); break;
    default: break;
  }
}

bool IsDateProp(const TPropriedade& p) {
  return p.Tipo.Valor == V::TDate || p.Tipo.Valor == V::TTime || p.Tipo.Valor == V::TDateTime;
}

// A null field does not mean the same for each kind: numbers, dates and byte arrays keep what the
// entity already held, enumerations get ordinal 0, and strings and variants get an empty text. A
// caller that reuses an entity for another row has to reckon with values that stay.
void PlainFromField(const TPropriedade& p, const IvxCampo& f, TvxEntidade& e) {
  bool nulo = f.IsNull();
  switch (p.Tipo.Kind) {
    case TTypeKind::tkInteger:
      if (nulo) return;
      if (f.IsIntegerType()) p.Ref<int32_t>(e) = f.AsInteger();
      else {
        std::string s = f.AsString();
        // A blank text keeps the old value, while a text that is no integer stores 0: "  " changes
        // nothing, "abc" writes 0.
        if (!Trim(s).empty()) p.Ref<int32_t>(e) = StrToIntDef0<int32_t>(s);
      }
      return;
    case TTypeKind::tkInt64:
      if (nulo) return;
      if (f.IsIntegerType()) p.Ref<int64_t>(e) = f.AsLargeInt();
      else {
        std::string s = f.AsString();
        if (!Trim(s).empty()) p.Ref<int64_t>(e) = StrToIntDef0<int64_t>(s);
      }
      return;
    case TTypeKind::tkEnumeration: {
      if (nulo) return DefineEnum(p, e, 0);
      std::string s = f.AsString();
      // An empty text, "0" and "false" in any letter case count as 0; other texts count as 1.
      bool v = !s.empty() && s != "0" && LowerCase(s) != "false";
      return DefineEnum(p, e, v ? 1 : 0);
    }
    case TTypeKind::tkFloat:
      if (nulo) return;
      if (p.Tipo.Valor == V::TDate) return DefineFloat(p, e, f.AsDateTime());
      // The type test comes first, so float and date fields are not turned into text just to see
      // whether they are blank.
      if (f.IsFloatOrDateType() || !Trim(f.AsString()).empty()) DefineFloat(p, e, f.AsFloat());
      return;
    case TTypeKind::tkDynArray:
      if (p.Tipo.Valor == V::Bytes && !nulo) p.Ref<std::vector<uint8_t>>(e) = f.AsBytes();
      return;
    case TTypeKind::tkUString:
      p.Ref<std::string>(e) = nulo ? std::string() : f.AsString();
      return;
    case TTypeKind::tkVariant:
      // The variant receives the field's text whatever the field type, and a null becomes an empty
      // string, not a Null variant.
      p.Ref<TVariant>(e) = TVariant(nulo ? std::string() : f.AsString());
      return;
    default: return;  // records, objects: untouched
  }
}

template <class T>
void SetNullable(const TPropriedade& p, TvxEntidade& e, Nullable<T> v) {
  p.Ref<Nullable<T>>(e) = std::move(v);
}

// Unlike PlainFromField, this overwrites the property on a null field, so no earlier value
// survives. The numeric conversions of the variant throw on unreadable text instead of storing 0,
// and SetValueFromField passes that exception on without adding the property name.
void NullableFromField(const TPropriedade& p, const IvxCampo& f, TvxEntidade& e) {
  TVariant v = f.AsVariant();
  if (!v.HasValue()) {
    if (auto t = NullableValueType(p.Tipo)) SetNullableFromVariant(p, e, *t, TVariant::Null());
    return;
  }
  // Called just by the three date cases. A date field gives its value directly; another field is
  // read from its text, where an unreadable date becomes 0.
  auto data = [&]() {
    return f.IsDateTimeType() ? f.AsDateTime() : TextToDateTime(v.ToText());
  };
  switch (p.Tipo.Valor) {
    case V::NullableInteger: return SetNullable<int32_t>(p, e, v.ToInt32());
    case V::NullableInt64: return SetNullable<int64_t>(p, e, v.ToInt64());
    case V::NullableString: return SetNullable<std::string>(p, e, f.AsString());
    case V::NullableCurrency: return SetNullable<Currency>(p, e, v.ToCurrency());
    case V::NullableDouble: return SetNullable<double>(p, e, v.ToDouble());
    case V::NullableBoolean: return SetNullable<bool>(p, e, Nullable<bool>(v));
    case V::NullableTDateTime: return SetNullable<TDateTime>(p, e, TDateTime(data()));
    case V::NullableTDate: return SetNullable<TDate>(p, e, TDate(data()));
    case V::NullableTTime: return SetNullable<TTime>(p, e, TTime(data()));
    default: return;
  }
}

void FromVariant(const TPropriedade& p, const TVariant& v, TvxEntidade& e) {
  switch (p.Tipo.Kind) {
    case TTypeKind::tkInteger:
      // Empty, Null and "" all have an empty text, so one test leaves the property unchanged for
      // the three of them.
      if (!v.ToText().empty()) p.Ref<int32_t>(e) = v.ToInt32();
      return;
    case TTypeKind::tkInt64:
      if (!v.ToText().empty()) p.Ref<int64_t>(e) = v.ToInt64();
      return;
    case TTypeKind::tkUString:
      p.Ref<std::string>(e) = v.HasValue() ? v.ToText() : std::string();
      return;
    case TTypeKind::tkEnumeration:
      // Missing values are not filtered here: an empty variant converts to False or 0, but a Null
      // makes the conversion throw.
      if (IsBooleanType(p.Tipo)) p.Ref<bool>(e) = v.ToBoolean();
      else DefineEnum(p, e, v.ToInt64());
      return;
    case TTypeKind::tkFloat:
      // A missing number or date is stored as 0 here, whereas the integer cases above keep the old
      // value.
      if (!v.HasValue() || v.ToText().empty()) return DefineFloat(p, e, 0.0);
      // Dates travel through their text, so the text has to fit one of the layouts TextToDateTime
      // knows; otherwise 0 is stored.
      if (IsDateProp(p)) return DefineFloat(p, e, TextToDateTime(v.ToText()));
      // Currency is converted straight from the variant, not by way of a double.
      if (p.Tipo.Valor == V::Currency) p.Ref<Currency>(e) = v.ToCurrency();
      else DefineFloat(p, e, v.ToDouble());
      return;
    case TTypeKind::tkVariant:
      p.Ref<TVariant>(e) = v;
      return;
    case TTypeKind::tkRecord:
      if (IsTBlob(p.Tipo) && p.Tipo.Valor == V::Blob) {
        // The blob is filled apart and moved in at the end, so a failing conversion leaves the
        // property's old content in place.
        TBlob b;
        b.ToStringBytes(v.ToText());
        p.Ref<TBlob>(e) = std::move(b);
      } else if (IsNullable(p.Tipo)) {
        if (auto t = NullableValueType(p.Tipo)) SetNullableFromVariant(p, e, *t, v);
      } else {
        throw EVariantError("Invalid variant type conversion (" + v.TypeName() + " to " + p.Tipo.Nome + ")");
      }
      return;
    default: return;  // arrays, objects: untouched
  }
}

}  // namespace

// Without an entity, and for types that have no variant form here, the result is an empty variant,
// which differs from Null.
TVariant GetValueUnwrapped(const TPropriedade& p, const TvxEntidade* entity) {
  if (entity == nullptr) return {};
  const TvxEntidade& e = *entity;
  switch (p.Tipo.Valor) {
    case V::Integer: return p.Ref<int32_t>(e);
    case V::Int64: return p.Ref<int64_t>(e);
    case V::Boolean: return p.Ref<bool>(e);
    // The ordinal goes out as a 32-bit integer, so the receiver cannot tell it from an Integer
    // property by the variant alone.
    case V::Enumeration: return p.OrdinalDe ? TVariant(static_cast<int32_t>(p.OrdinalDe(e))) : TVariant();
    case V::Double: return p.Ref<double>(e);
    case V::Currency: return p.Ref<Currency>(e);
    // The variant has a single date alternative, so TDate and TTime are widened to TDateTime with
    // the same day count.
    case V::TDate: return TDateTime(p.Ref<TDate>(e).value);
    case V::TTime: return TDateTime(p.Ref<TTime>(e).value);
    case V::TDateTime: return p.Ref<TDateTime>(e);
    case V::String: return p.Ref<std::string>(e);
    case V::Variant: return p.Ref<TVariant>(e);
    case V::Bytes: return p.Ref<std::vector<uint8_t>>(e);
    default:
      if (auto t = NullableValueType(p.Tipo)) return GetNullableAsVariant(p, e, *t);
      return {};
  }
}

TVariant GetNullableAsVariant(const TPropriedade& p, const TvxEntidade& e, TValorTipo valueType) {
  // The identity must name the property's own instance.
  if (NullableValueType(p.Tipo) != valueType) return {};
  switch (valueType) {
    case V::Integer: return NullableVar<int32_t>(p, e);
    case V::Int64: return NullableVar<int64_t>(p, e);
    case V::String: return NullableVar<std::string>(p, e);
    case V::TDateTime: return NullableVar<TDateTime>(p, e);
    case V::TDate: return NullableVar<TDate>(p, e);
    case V::TTime: return NullableVar<TTime>(p, e);
    case V::Currency: return NullableVar<Currency>(p, e);
    case V::Double: return NullableVar<double>(p, e);
    case V::Boolean: return NullableVar<bool>(p, e);
    default: return {};
  }
}

// Tests the unwrapped variant, so zero numbers, a zero date and "" count as empty along with Null.
// Booleans, byte arrays and the empty variant match none of the tests and give false, so a False
// is never taken for a missing value.
bool IsNullOrEmptyValue(const TPropriedade& p, const TvxEntidade& e) {
  TVariant v = GetValueUnwrapped(p, &e);
  if (v.IsNull()) return true;
  if (auto* s = v.AsString()) return s->empty();
  // Enumerations arrive here as int32 too; the type test keeps ordinal 0 as a real value.
  if (auto* i = v.GetIf<int32_t>()) return *i == 0 && p.Tipo.Valor != V::Enumeration;
  if (auto* l = v.GetIf<int64_t>()) return *l == 0;
  if (auto* d = v.GetIf<double>()) return *d == 0;
  if (auto* c = v.GetIf<Currency>()) return c->IsZero();
  if (auto* t = v.GetIf<TDateTime>()) return t->value == 0;
  return false;
}

bool IsNullableEmpty(const TPropriedade& p, const TvxEntidade& e) { return IsNullable(p.Tipo) && IsNullOrEmptyValue(p, e); }

void SetValueFromField(const TPropriedade& p, bool pg, const IvxCampo& field, TvxEntidade& entity) {
  SetValueFromFieldFlags(p, pg, field, entity, IsNullable(p.Tipo), IsFotoBytea(p), IsPfx(p, pg));
}

// The flags must describe p itself. With isNullable wrong in either direction, the switch that is
// reached has no case for the property and the value is dropped without an error. Nullable is
// tested first and outranks the two special text forms.
void SetValueFromFieldFlags(const TPropriedade& p, bool, const IvxCampo& field, TvxEntidade& entity,
                            bool isNullable, bool isFotoBytea, bool isPfx) {
  if (isNullable) return NullableFromField(p, field, entity);
  // A property flagged this way that is no string is left untouched and does not fall through to
  // the plain path; the same holds for isPfx below.
  if (isFotoBytea) {
    if (p.Tipo.Valor == V::String) p.Ref<std::string>(entity) = BlobFieldToBase64(&field);
    return;
  }
  if (isPfx) {
    if (p.Tipo.Valor == V::String) p.Ref<std::string>(entity) = field.IsNull() ? std::string() : field.AsAnsiString();
    return;
  }
  PlainFromField(p, field, entity);
}

// Adds the property name to any standard exception raised during the conversion and keeps the
// cause on a second line, so the caller has one exception type to handle.
void SetValueFromVariant(const TPropriedade& p, const TVariant& value, TvxEntidade& entity) {
  try {
    FromVariant(p, value, entity);
  } catch (const std::exception& ex) {
    throw EvxPropriedade("Erro no SetValue() da propriedade [" + p.Nome + "]\r\n" + ex.what());
  }
}

void SetNullableFromVariant(const TPropriedade& p, TvxEntidade& e, TValorTipo valueType, const TVariant& v) {
  if (NullableValueType(p.Tipo) != valueType) return;
  // Decides between a value and none before converting. Without it an empty variant would be
  // stored as 0 and a Null would throw.
  bool tem = v.HasValue();
  switch (valueType) {
    case V::Integer: return SetNullable<int32_t>(p, e, tem ? Nullable<int32_t>(v.ToInt32()) : nullptr);
    case V::Int64: return SetNullable<int64_t>(p, e, tem ? Nullable<int64_t>(v.ToInt64()) : nullptr);
    case V::String: return SetNullable<std::string>(p, e, Nullable<std::string>(v));
    case V::Currency: return SetNullable<Currency>(p, e, tem ? Nullable<Currency>(v.ToCurrency()) : nullptr);
    case V::Double: return SetNullable<double>(p, e, tem ? Nullable<double>(v.ToDouble()) : nullptr);
    case V::Boolean: return SetNullable<bool>(p, e, Nullable<bool>(v));
    case V::TDateTime:
      // Only a missing variant clears a date. A text that is present but unreadable, such as
      // "abc", gives a Nullable that holds 0.
      return SetNullable<TDateTime>(p, e, tem ? Nullable<TDateTime>(TDateTime(TextToDateTime(v.ToText()))) : nullptr);
    case V::TDate: return SetNullable<TDate>(p, e, tem ? Nullable<TDate>(TDate(TextToDateTime(v.ToText()))) : nullptr);
    case V::TTime: return SetNullable<TTime>(p, e, tem ? Nullable<TTime>(TTime(TextToDateTime(v.ToText()))) : nullptr);
    default: return;
  }
}

}  // namespace vx
