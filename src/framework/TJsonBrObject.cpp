/*
 * Turns entities into JSON text and back, driven by the property descriptions of each class.
 * Writing goes through Escreve, which hands each property to EscreveValor and is called again from
 * there for nested entities and lists. Reading has two routes: JsonToObject works on a flat member
 * list and sets common pairs directly, while nested values arrive as TJsonData documents and go
 * through DefineDoMembro, which also takes the uncommon pairs of the first route. Names are
 * derived once per class into two shared caches, one for each direction, each with a mutex and a
 * per-thread last answer in front.
 */
#include "framework/TJsonBrObject.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "framework/EJsonBrException.h"
#include "framework/JsonTexto.h"
#include "framework/Nullable.h"
#include "framework/RTTIHelper.h"
#include "framework/TBlob.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "framework/TransferenciaValor.h"
#include "framework/TvxEntidade.h"
#include "framework/TvxTipo.h"

namespace vx {
namespace {

using V = TValorTipo;

// Keyed by the address of the class description, so a TvxTipo has to stay at one address while its
// entry is in use. Entries are added and not erased here, and the shared_ptr keeps each list in
// place when the map grows, which lets callers hold plain references after the lock is released.
struct CacheMeta {
  std::mutex lock;
  std::map<const TvxTipo*, std::shared_ptr<const std::vector<TPropMeta>>> dict;
};
// A function-local static is built on first use, and C++ makes that construction thread-safe.
CacheMeta& Cache() {
  static CacheMeta c;
  return c;
}

// T has to be the type inside the property's Nullable, since Ref reads the field as that type. The
// callback runs only when there is a value, so it needs no null case.
template <class T, class Escreve>
void EscreveNullable(std::string& out, const TPropriedade& p, const TvxEntidade& e, Escreve escreve) {
  const Nullable<T>& n = p.Ref<Nullable<T>>(e);
  if (n.HasValue()) escreve(out, n.Value());
  else out += "null";
}

[[noreturn]] void NaoDocumento(const TVariant& v) {
  throw EJsonBrException("JSONBrVariantData.Data(" + std::to_string(v.VarType()) + "<>JSONVariant)");
}

// Turns the nullptr of a non-document into an exception, so callers can chain a call on the
// result. The reference is good only while v lives.
const TJsonData& ExigeDocumento(const TVariant& v) {
  const TJsonData* d = v.Documento();
  if (d == nullptr) NaoDocumento(v);
  return *d;
}

// Text form of a value for the array rules: a document gives its JSON text.
std::vector<std::string> ItensDeTexto(const TVariant& v) {
  // The text is cut rather than parsed: "[1, 2,3]" gives "1", "2" and "3". Brackets and quotes are
  // dropped wherever they stand, and a comma or line break ends an item, so a plain "1,2,3" reads
  // the same way.
  std::string s = v.ToText();
  std::vector<std::string> itens;
  std::string atual;
  auto fecha = [&]() {
    // Only leading blanks go, and a piece with nothing else is not stored: "1,,2" gives two items
    // and "[]" none. The cast to unsigned char keeps bytes from 128 up, as in UTF-8 text, from
    // turning negative and passing for blanks.
    size_t a = 0;
    while (a < atual.size() && static_cast<unsigned char>(atual[a]) <= ' ') ++a;
    if (a < atual.size()) itens.push_back(atual.substr(a));
    atual.clear();
  };
  for (char c : s) {
    if (c == '[' || c == ']' || c == '"') continue;
    if (c == ',' || c == '\r' || c == '\n') fecha();
    else atual.push_back(c);
  }
  // The last item has no separator after it, so it is closed here.
  fecha();
  return itens;
}

// The item goes through a variant to be converted by ToInt64, as a text value for an Int64
// property is.
template <class I>
I InteiroDe(const std::string& s) {
  TVariant v(s);
  return static_cast<I>(v.ToInt64());
}

// A text that is no number raises an exception instead of counting as 0. The array cases of
// DefineDoMembro fill a local vector first, so such an item leaves the property's old array
// untouched.
double NumeroDe(const std::string& s) {
  double d = 0;
  if (!TryStrToFloat(s, d, FormatoPonto()))
    throw EVariantError("'" + s + "' is not a valid floating point value");
  return d;
}

// Whether the variant's text (ToText) is not empty, without making it.
bool TemTexto(const TVariant& v) {
  // DefineDoMembro relies on this to leave an Integer or Int64 property as it was for "" and null,
  // while a 0 is still stored.
  if (const std::string* s = v.AsString()) return !s->empty();
  if (v.IsNull() || v.IsEmpty()) return false;
  if (const auto* b = v.GetIf<TVariant::Bytes>()) return !b->empty();
  return true;  // numbers, Booleans, dates and documents always have a text
}

// The day count of a variant's text (TextToDateTime of ToText), without copying a string.
double DataDoTexto(const TVariant& v) {
  if (const std::string* s = v.AsString()) return TextToDateTime(*s);
  return TextToDateTime(v.ToText());
}

// Applies one JSON value to one property, with the meaning of null chosen per kind: Integer, Int64
// and Enumeration keep their old value, dates, Double and Currency become 0, String becomes empty,
// Boolean raises an error and Variant stores the null itself. DefineDoMembroLido repeats these
// rules in its direct cases, so a change here has to be made there too.
void DefineDoMembro(const TPropriedade& p, const TVariant& v, TvxEntidade& e) {
  bool nulo = v.IsNull();
  switch (p.Tipo.Valor) {
    case V::Integer:
      if (TemTexto(v)) p.Ref<int32_t>(e) = v.ToInt32();
      return;
    case V::Int64:
      if (TemTexto(v)) p.Ref<int64_t>(e) = v.ToInt64();
      return;
    case V::Boolean:
      if (nulo) throw EVariantError("Could not convert variant of type (Null) into type (Boolean)");
      p.Ref<bool>(e) = v.ToBoolean();
      return;
    case V::Enumeration:
      if (!nulo && p.DefineOrdinal) p.DefineOrdinal(e, v.ToInt64());
      return;
    case V::TDate: p.Ref<TDate>(e) = TDate(nulo ? 0.0 : DataDoTexto(v)); return;
    case V::TTime: p.Ref<TTime>(e) = TTime(nulo ? 0.0 : DataDoTexto(v)); return;
    case V::TDateTime: p.Ref<TDateTime>(e) = TDateTime(nulo ? 0.0 : DataDoTexto(v)); return;
    case V::Double: p.Ref<double>(e) = nulo ? 0.0 : v.ToDouble(); return;
    case V::Currency: p.Ref<Currency>(e) = nulo ? Currency() : Currency::FromDouble(v.ToDouble()); return;
    case V::String: p.Ref<std::string>(e) = nulo ? std::string() : v.ToText(); return;
    case V::Variant: p.Ref<TVariant>(e) = v; return;
    // Byte arrays are not read, which matches EscreveValor writing null for them.
    case V::Bytes: return;
    case V::Objeto: {
      // The nested entity is filled in place, so its properties missing from the JSON keep their
      // values. When there is none, the value is ignored before ExigeDocumento can refuse it.
      TvxEntidade* alvo = p.ObjetoDe ? p.ObjetoDe(e) : nullptr;
      if (alvo == nullptr) return;
      ExigeDocumento(v).ToObject(alvo);
      return;
    }
    case V::Lista: {
      IvxListaEntidades* alvo = p.ListaDe ? p.ListaDe(e) : nullptr;
      if (alvo == nullptr) return;
      // Elements are added to whatever the list already holds; nothing here empties it first.
      TJsonBrObject::DocumentoParaLista(ExigeDocumento(v), alvo);
      return;
    }
    case V::ArrayString: {
      auto& a = p.Ref<std::vector<std::string>>(e);
      const TJsonData* d = v.Documento();
      if (d != nullptr && d->Kind() == TJsonTypeKind::jtkArray) {
        std::vector<std::string> out;
        // A real array is read value by value, because cutting its text would split an item such
        // as "a, b" in two. A string keeps its plain text, and another kind of value is kept as
        // its JSON text.
        for (const auto& x : d->Values()) out.push_back(x.AsString() ? *x.AsString() : ValueToJson(x));
        a = std::move(out);
      } else {
        a = ItensDeTexto(v);
      }
      return;
    }
    case V::ArrayInteger: {
      std::vector<int32_t> out;
      for (const auto& s : ItensDeTexto(v)) out.push_back(InteiroDe<int32_t>(s));
      p.Ref<std::vector<int32_t>>(e) = std::move(out);
      return;
    }
    case V::ArrayInt64: {
      std::vector<int64_t> out;
      for (const auto& s : ItensDeTexto(v)) out.push_back(InteiroDe<int64_t>(s));
      p.Ref<std::vector<int64_t>>(e) = std::move(out);
      return;
    }
    case V::ArrayDouble: {
      std::vector<double> out;
      for (const auto& s : ItensDeTexto(v)) out.push_back(NumeroDe(s));
      p.Ref<std::vector<double>>(e) = std::move(out);
      return;
    }
    case V::ArrayCurrency: {
      std::vector<Currency> out;
      for (const auto& s : ItensDeTexto(v)) out.push_back(Currency::FromDouble(NumeroDe(s)));
      p.Ref<std::vector<Currency>>(e) = std::move(out);
      return;
    }
    case V::Blob: {
      TBlob b;
      b.ToStringBytes(v.ToText());
      p.Ref<TBlob>(e) = std::move(b);
      return;
    }
    case V::Outro:
      throw EVariantError("Invalid variant type conversion (" + v.TypeName() + " to " + p.Tipo.Nome + ")");
    default:
      // The Nullable kinds land here. A kind for which NullableValueType gives nothing is left
      // unset, without an error.
      if (auto t = NullableValueType(p.Tipo)) SetNullableFromVariant(p, e, *t, v);
      return;
  }
}

// Callers name T themselves, because the nullptr that stands for "no value" gives the compiler
// nothing to deduce it from.
template <class T>
void PoeNullable(const TPropriedade& p, TvxEntidade& e, Nullable<T> v) {
  p.Ref<Nullable<T>>(e) = std::move(v);
}

// DefineDoMembro for a member read without a document: the usual pairs of
// property and value are set here directly, with the same result; every other
// pair goes through the member's variant.
void DefineDoMembroLido(const TPropriedade& p, const TJsonMembro& m, TvxEntidade& e) {
  using M = TJsonMembro;
  const bool nulo = m.Tipo == M::tvNulo;
  const bool numero = m.Tipo == M::tvInteiro || m.Tipo == M::tvReal;
  // A whole number is also accepted for Double and Currency: 5 is stored as 5.0. The result is
  // used only when numero is true.
  const double real = m.Tipo == M::tvInteiro ? static_cast<double>(m.Inteiro) : m.Real;
  // A whole number outside this range, such as 3000000000, is not cast here; it falls through to
  // DefineDoMembro, where ToInt32 decides what happens.
  const bool int32 = m.Tipo == M::tvInteiro && m.Inteiro >= INT32_MIN && m.Inteiro <= INT32_MAX;
  switch (p.Tipo.Valor) {
    case V::Integer:
      if (nulo) return;
      // The cast to void lets the assignment and the return share one statement in a function
      // without a result.
      if (int32) return void(p.Ref<int32_t>(e) = static_cast<int32_t>(m.Inteiro));
      break;
    case V::Int64:
      if (nulo) return;
      if (m.Tipo == M::tvInteiro) return void(p.Ref<int64_t>(e) = m.Inteiro);
      break;
    case V::Boolean:
      // Null does not match this test and goes on to DefineDoMembro, which raises the error for
      // it.
      if (m.Tipo == M::tvLogico) return void(p.Ref<bool>(e) = m.Logico);
      break;
    case V::Double:
      if (nulo || numero) return void(p.Ref<double>(e) = nulo ? 0.0 : real);
      break;
    case V::Currency:
      if (nulo || numero) return void(p.Ref<Currency>(e) = nulo ? Currency() : Currency::FromDouble(real));
      break;
    case V::TDate:
    case V::TTime:
    case V::TDateTime: {
      // A number given for a date has no direct case; it leaves the switch and is read through its
      // variant's text.
      if (!nulo && m.Tipo != M::tvTexto) break;
      const double dia = nulo ? 0.0 : TextToDateTime(m.Texto);
      if (p.Tipo.Valor == V::TDate) p.Ref<TDate>(e) = TDate(dia);
      else if (p.Tipo.Valor == V::TTime) p.Ref<TTime>(e) = TTime(dia);
      else p.Ref<TDateTime>(e) = TDateTime(dia);
      return;
    }
    case V::String:
      // Both clear and assign work on the string already in the entity, so its buffer can be used
      // again.
      if (nulo) return p.Ref<std::string>(e).clear();
      if (m.Tipo == M::tvTexto) return void(p.Ref<std::string>(e).assign(m.Texto));
      break;
    case V::NullableString:
      if (nulo) return PoeNullable<std::string>(p, e, nullptr);
      if (m.Tipo == M::tvTexto) return PoeNullable<std::string>(p, e, std::string(m.Texto));
      break;
    case V::NullableInteger:
      if (nulo) return PoeNullable<int32_t>(p, e, nullptr);
      if (int32) return PoeNullable<int32_t>(p, e, static_cast<int32_t>(m.Inteiro));
      break;
    case V::NullableInt64:
      if (nulo) return PoeNullable<int64_t>(p, e, nullptr);
      if (m.Tipo == M::tvInteiro) return PoeNullable<int64_t>(p, e, m.Inteiro);
      break;
    case V::NullableDouble:
      if (nulo) return PoeNullable<double>(p, e, nullptr);
      if (numero) return PoeNullable<double>(p, e, real);
      break;
    case V::NullableBoolean:
      if (nulo) return PoeNullable<bool>(p, e, nullptr);
      if (m.Tipo == M::tvLogico) return PoeNullable<bool>(p, e, m.Logico);
      break;
    case V::NullableCurrency:
      // Only null is direct for this kind; an amount takes the general path and is set by
      // SetNullableFromVariant.
      if (nulo) return PoeNullable<Currency>(p, e, nullptr);
      break;
    case V::NullableTDate:
      if (nulo) return PoeNullable<TDate>(p, e, nullptr);
      if (m.Tipo == M::tvTexto) return PoeNullable<TDate>(p, e, TDate(TextToDateTime(m.Texto)));
      break;
    case V::NullableTTime:
      if (nulo) return PoeNullable<TTime>(p, e, nullptr);
      if (m.Tipo == M::tvTexto) return PoeNullable<TTime>(p, e, TTime(TextToDateTime(m.Texto)));
      break;
    case V::NullableTDateTime:
      if (nulo) return PoeNullable<TDateTime>(p, e, nullptr);
      if (m.Tipo == M::tvTexto) return PoeNullable<TDateTime>(p, e, TDateTime(TextToDateTime(m.Texto)));
      break;
    default: break;
  }
  // Reached by each break above. The variant is built only now, which is the cost the direct cases
  // avoid.
  DefineDoMembro(p, m.ComoVariant(), e);
}

// Sets a property with the message every reader gives for a property it cannot set.
template <class Define>
void DefineOuExplica(const TPropriedade& p, Define define) {
  // An EvxPropriedade from a nested entity already names its property and passes unchanged, so the
  // message shows the innermost property instead of one layer per level. The specific handler has
  // to stand before the general one for this.
  try {
    define();
  } catch (const EvxPropriedade&) {
    throw;
  } catch (const std::exception& ex) {
    throw EvxPropriedade("Erro no SetValue() da propriedade [" + p.Nome + "]\r\n" + ex.what());
  }
}

}  // namespace

// --- writer -----------------------------------------------------------------

const std::vector<TPropMeta>& TJsonBrObject::Metadados(const TvxTipo& tipo) {
  // Entities of one class usually come one after the other: the last answer of
  // this thread skips the lock (the lists live as long as the process).
  thread_local const TvxTipo* ultimoTipo = nullptr;
  thread_local const std::vector<TPropMeta>* ultimaLista = nullptr;
  if (ultimoTipo == &tipo) return *ultimaLista;
  const std::vector<TPropMeta>& lista = MetadadosDoCache(tipo);
  // Both are set only after the lookup has returned, so an exception there leaves the previous
  // class and its list together as a valid pair.
  ultimoTipo = &tipo;
  ultimaLista = &lista;
  return lista;
}

const std::vector<TPropMeta>& TJsonBrObject::MetadadosDoCache(const TvxTipo& tipo) {
  CacheMeta& c = Cache();
  {
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.dict.find(&tipo);
    if (it != c.dict.end()) return *it->second;
  }
  // Built without holding the lock, so deriving the names of one class does not hold up threads
  // that write another. Two threads may build the same list at once, which costs time but does no
  // harm.
  auto lista = std::make_shared<std::vector<TPropMeta>>();
  for (const auto& p : tipo.Propriedades) {
    // The reader makes the same test before setting a property, so both directions cover the same
    // ones.
    if (!p.Gravavel) continue;
    TPropMeta m;
    // Points into tipo.Propriedades, so that container must not change once an entity of the class
    // has been written.
    m.Prop = &p;
    m.NomeJson = vx::StringToJson(JsonMemberName(p)) + ":";
    m.Kind = p.Tipo.Kind;
    lista->push_back(std::move(m));
  }
  std::lock_guard<std::mutex> g(c.lock);
  // Another thread may have stored an equal list meanwhile; keep that one, since
  // callers may already hold references into it.
  auto it = c.dict.emplace(&tipo, std::move(lista)).first;
  return *it->second;
}

std::string TJsonBrObject::ObjectToJson(const TvxEntidade* AObject, bool AStoreClassName) {
  // Room for the text of the last entity of the same class and a little more, so
  // that the text is mostly allocated once instead of growing step by step.
  thread_local const TvxTipo* tipoAnterior = nullptr;
  thread_local size_t tamanhoAnterior = 0;
  const TvxTipo* tipo = AObject != nullptr ? &AObject->VxTipoEntidade() : nullptr;
  std::string out;
  // After a text of 800 bytes, the next one of that class gets 800 + 100 + 16 = 916, while a
  // change of class starts at 256. The number is only a hint, since the string still grows when it
  // has to.
  out.reserve(tipo == tipoAnterior ? tamanhoAnterior + tamanhoAnterior / 8 + 16 : 256);
  Escreve(out, AObject, AStoreClassName);
  // Reached only when the write succeeded, so an exception leaves the earlier class and size as a
  // matching pair.
  tipoAnterior = tipo;
  tamanhoAnterior = out.size();
  return out;
}

std::string TJsonBrObject::ObjectListToJson(const IvxListaEntidades* AObjectList, bool AStoreClassName) {
  std::string out;
  EscreveLista(out, AObjectList, AStoreClassName);
  return out;
}

void TJsonBrObject::EscreveLista(std::string& out, const IvxListaEntidades* l, bool AStoreClassName) {
  // No list and an empty list stay distinct in the text: null for the first, [] for the second. A
  // null element is written as null by Escreve and so keeps its position.
  if (l == nullptr) {
    out += "null";
    return;
  }
  out.push_back('[');
  for (size_t i = 0; i < l->Count(); ++i) {
    if (i > 0) out += ", ";
    Escreve(out, l->Item(i), AStoreClassName);
  }
  out.push_back(']');
}

void TJsonBrObject::Escreve(std::string& out, const TvxEntidade* o, bool AStoreClassName) {
  if (o == nullptr) {
    out += "null";
    return;
  }
  const TvxTipo& tipo = o->VxTipoEntidade();
  out.push_back('{');
  if (AStoreClassName) {
    out += "\"ClassName\":";
    AppendStringToJson(out, tipo.NomeClasse());
    out.push_back(',');
  }
  for (const TPropMeta& m : Metadados(tipo)) {
    out += m.NomeJson;
    // Works like DefineOuExplica on the reading side: an error from a nested entity already
    // carries a property name and passes as it is, and other errors gain the name here, where the
    // property is still known.
    try {
      EscreveValor(out, m, *o, AStoreClassName);
    } catch (const EvxPropriedade&) {
      throw;
    } catch (const std::exception& ex) {
      throw EvxPropriedade("Erro no GetValue() da propriedade [" + m.Prop->Nome + "]\r\n" + ex.what());
    }
    out.push_back(',');
  }
  // Each member leaves a comma behind, and the last one is overwritten by the closing brace:
  // {"a":1, becomes {"a":1}. With no writable property the text ends in the opening brace, or in
  // the comma after ClassName, and both cases close correctly. The opening brace also guarantees
  // that back() has a character to look at.
  if (out.back() == ',') out.back() = '}';
  else out.push_back('}');
}

void TJsonBrObject::EscreveValor(std::string& out, const TPropMeta& m, const TvxEntidade& e, bool AStoreClassName) {
  const TPropriedade& p = *m.Prop;
  switch (p.Tipo.Valor) {
    // ObjetoDe and ListaDe are called with a non-const entity, hence the cast; the writer only
    // reads what they return.
    case V::Objeto: Escreve(out, p.ObjetoDe(const_cast<TvxEntidade&>(e)), AStoreClassName); return;
    case V::Lista: EscreveLista(out, p.ListaDe(const_cast<TvxEntidade&>(e)), AStoreClassName); return;
    case V::String: AppendStringToJson(out, p.Ref<std::string>(e)); return;
    case V::Integer: AppendInteiroJson(out, p.Ref<int32_t>(e)); return;
    case V::Int64: AppendInteiroJson(out, p.Ref<int64_t>(e)); return;
    case V::Boolean: out += p.Ref<bool>(e) ? "true" : "false"; return;
    // Written as its number, which is the form DefineOrdinal takes when the text is read again.
    case V::Enumeration: AppendInteiroJson(out, p.OrdinalDe(e)); return;
    case V::TDate:
    case V::TTime:
    case V::TDateTime: {
      double v = p.Tipo.Valor == V::TDate ? p.Ref<TDate>(e).value
                 : p.Tipo.Valor == V::TTime ? p.Ref<TTime>(e).value
                                            : p.Ref<TDateTime>(e).value;
      // A day count of 0 stands for "no date" and becomes null, which the reader turns back into
      // 0.
      if (v == 0) out += "null";
      else AppendDataJson(out, v);
      return;
    }
    case V::Double: AppendNumeroJson(out, p.Ref<double>(e)); return;
    case V::Currency: AppendNumeroJson(out, p.Ref<Currency>(e).ToDouble()); return;
    case V::Variant: {
      // An unassigned variant has no value text; null keeps the object readable.
      const TVariant& v = p.Ref<TVariant>(e);
      if (v.IsEmpty()) out += "null";
      else AppendValueToJson(out, v);
      return;
    }
    case V::Bytes: out += "null"; return;
    case V::ArrayString: out += DynArrayStringToJson(p.Ref<std::vector<std::string>>(e)); return;
    case V::ArrayInteger: out += DynArrayIntegerToJson(p.Ref<std::vector<int32_t>>(e)); return;
    case V::ArrayInt64: {
      const auto& a = p.Ref<std::vector<int64_t>>(e);
      out += DynArrayDoubleToJson(std::vector<double>(a.begin(), a.end()));
      return;
    }
    case V::ArrayDouble: out += DynArrayDoubleToJson(p.Ref<std::vector<double>>(e)); return;
    case V::ArrayCurrency: {
      std::vector<double> d;
      for (const auto& c : p.Ref<std::vector<Currency>>(e)) d.push_back(c.ToDouble());
      out += DynArrayDoubleToJson(d);
      return;
    }
    case V::Blob: AppendStringToJson(out, p.Ref<TBlob>(e).ToString()); return;
    case V::Outro: throw EVariantError("Invalid property type " + p.Tipo.Nome);
    // A Nullable: null without a value, else the value as its own kind writes it,
    // except that a date of 0 is "" here.
    case V::NullableString: return EscreveNullable<std::string>(out, p, e, AppendStringToJson);
    case V::NullableBoolean:
      return EscreveNullable<bool>(out, p, e, [](std::string& o, bool b) { o += b ? "true" : "false"; });
    case V::NullableInteger: return EscreveNullable<int32_t>(out, p, e, AppendInteiroJson);
    case V::NullableInt64: return EscreveNullable<int64_t>(out, p, e, AppendInteiroJson);
    case V::NullableDouble: return EscreveNullable<double>(out, p, e, AppendNumeroJson);
    case V::NullableCurrency:
      return EscreveNullable<Currency>(out, p, e, [](std::string& o, Currency c) { AppendNumeroJson(o, c.ToDouble()); });
    case V::NullableTDate:
      return EscreveNullable<TDate>(out, p, e, [](std::string& o, TDate d) { AppendDataJson(o, d.value); });
    case V::NullableTTime:
      return EscreveNullable<TTime>(out, p, e, [](std::string& o, TTime d) { AppendDataJson(o, d.value); });
    case V::NullableTDateTime:
      return EscreveNullable<TDateTime>(out, p, e, [](std::string& o, TDateTime d) { AppendDataJson(o, d.value); });
    // A kind without a case is refused rather than left out, so a newly added kind fails on its
    // first write until it gets a case here.
    default: throw EVariantError("Invalid property type " + p.Tipo.Nome);
  }
}

std::string TJsonBrObject::DynArrayStringToJson(const std::vector<std::string>& a) {
  std::string s = "[";
  for (size_t i = 0; i < a.size(); ++i) {
    // Array items are separated by a comma and a blank, like list elements, whereas Escreve joins
    // the members of an entity with a comma alone.
    if (i > 0) s += ", ";
    AppendStringToJson(s, a[i]);
  }
  return s + "]";
}

std::string TJsonBrObject::DynArrayIntegerToJson(const std::vector<int32_t>& a) {
  std::string s = "[";
  for (size_t i = 0; i < a.size(); ++i) {
    if (i > 0) s += ", ";
    AppendInteiroJson(s, a[i]);
  }
  return s + "]";
}

std::string TJsonBrObject::DynArrayDoubleToJson(const std::vector<double>& a) {
  std::string s = "[";
  for (size_t i = 0; i < a.size(); ++i) {
    if (i > 0) s += ", ";
    AppendNumeroJson(s, a[i]);
  }
  return s + "]";
}

std::string TJsonBrObject::StringToJson(std::string_view AText) { return vx::StringToJson(AText); }
std::string TJsonBrObject::ValueToJson(const TVariant& AValue) { return vx::ValueToJson(AValue); }

TVariant TJsonBrObject::JsonVariant(std::string_view AJson) {
  TVariant v;
  // A fresh variant is returned, so nothing that a failed parse may have left in v reaches the
  // caller.
  if (!JsonParseValor(AJson, v)) return TVariant();
  return v;
}

TVariant TJsonBrObject::JsonVariant(TDynamicArrayValue AValues) {
  TJsonData d;
  // An empty AValues still gives a document, namely an array without elements.
  d.InitFrom(std::move(AValues));
  return TVariant(std::move(d));
}

// --- reader -----------------------------------------------------------------

namespace {

// The matching keys of FindProperty (select alias, else PostgreSQL column, else
// declared name, lower-cased), derived once per class for the reader. Each key
// carries the first property with that key, the one a search from the start finds.
struct ChaveLeitura {
  std::string Chave;
  const TPropriedade* Prop = nullptr;
};
using TChaves = std::vector<ChaveLeitura>;

// Separate from CacheMeta because the lists differ: this one has an entry for each property,
// writable or not, under its bare key, while the writer's holds only the writable ones with the
// quoted name and colon.
struct ChavesLeitura {
  std::mutex lock;
  std::map<const TvxTipo*, std::shared_ptr<const TChaves>> dict;
};

const TChaves& ChavesDoCache(const TvxTipo& tipo) {
  static ChavesLeitura c;
  {
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.dict.find(&tipo);
    if (it != c.dict.end()) return *it->second;
  }
  auto lista = std::make_shared<TChaves>();
  for (const auto& p : tipo.Propriedades) {
    std::string chave = ColumnAlias(p);
    if (chave.empty()) chave = ColumnName(p, true);
    chave = LowerCase(chave);
    const TPropriedade* primeira = &p;
    // If two properties share the key "id", both entries stay in the list and both point to the
    // first property. The list thus keeps the declaration order that the hint depends on, and a
    // hit on either entry gives the same answer.
    for (const ChaveLeitura& k : *lista)
      if (k.Chave == chave) {
        primeira = k.Prop;
        break;
      }
    lista->push_back({std::move(chave), primeira});
  }
  std::lock_guard<std::mutex> g(c.lock);
  // A list stored meanwhile by another thread is kept and returned, so callers share one list.
  return *c.dict.emplace(&tipo, std::move(lista)).first->second;
}

const TChaves& Chaves(const TvxTipo& tipo) {
  // The last answer of this thread skips the lock (the lists live as long as the process).
  thread_local const TvxTipo* ultimoTipo = nullptr;
  thread_local const TChaves* ultimaLista = nullptr;
  if (ultimoTipo == &tipo) return *ultimaLista;
  const TChaves& lista = ChavesDoCache(tipo);
  ultimoTipo = &tipo;
  ultimaLista = &lista;
  return lista;
}

// The property a member name reaches. Members mostly come in the order of the
// keys, so the key after the last one found is tried first (`dica`).
const TPropriedade* PropriedadeDoMembro(const TChaves& chaves, std::string_view nome, size_t& dica) {
  // With the keys id, nome and valor, members in that order cost one comparison each. If nome is
  // absent, valor fails at hint 1, the scan finds it at 2 and the hint becomes 3, past the end,
  // which the bounds check allows for. The hint saves time and cannot change the result, because
  // entries with equal keys carry the same property.
  if (dica < chaves.size() && chaves[dica].Chave == nome) return chaves[dica++].Prop;
  // Most members arrive already in lower case: compare without copying first.
  for (size_t i = 0; i < chaves.size(); ++i)
    if (chaves[i].Chave == nome) {
      dica = i + 1;
      return chaves[i].Prop;
    }
  std::string l = LowerCase(nome);
  // If lowering changed nothing, the scan above has already compared this very text, so a second
  // one is pointless. A miss leaves dica alone, so an unknown member does not disturb the order
  // for the next one.
  if (l == nome) return nullptr;
  for (size_t i = 0; i < chaves.size(); ++i)
    if (chaves[i].Chave == l) {
      dica = i + 1;
      return chaves[i].Prop;
    }
  return nullptr;
}

}  // namespace

bool TJsonData::ToObject(TvxEntidade* AObject) const {
  if (AObject == nullptr) return false;
  if (FVKind != TJsonTypeKind::jtkObject) return false;  // arrays fill lists, not entities
  const TChaves& chaves = Chaves(AObject->VxTipoEntidade());
  size_t dica = 0;
  for (int i = 0; i < FVCount; ++i) {
    const TPropriedade* p = PropriedadeDoMembro(chaves, FNames[static_cast<size_t>(i)], dica);
    // Unknown members and properties that cannot be written are passed over, and the result is
    // still true.
    if (p == nullptr || !p->Gravavel) continue;
    DefineOuExplica(*p, [&] { DefineDoMembro(*p, FValues[static_cast<size_t>(i)], *AObject); });
  }
  return true;
}

// An element that is an array ends the fill with false, and one that is no document raises an
// exception; in both cases the entities added before it stay in the list.
bool TJsonBrObject::DocumentoParaLista(const TJsonData& doc, IvxListaEntidades* AList) {
  if (AList == nullptr) return false;
  if (doc.Kind() == TJsonTypeKind::jtkObject) return true;  // a list has no members to fill
  if (doc.Kind() != TJsonTypeKind::jtkArray) return false;
  const TvxTipo& tipo = AList->TipoElemento();
  for (const auto& el : doc.Values()) {
    // Tested per element, so an empty array is accepted even for a class that has no Cria.
    if (tipo.Cria == nullptr) throw EvxException("Cannot find method \"Create\" in the object");
    std::unique_ptr<TvxEntidade> novo = tipo.Cria();
    if (!ExigeDocumento(el).ToObject(novo.get())) return false;
    // The list takes ownership only once the entity is filled; one that fails is freed by its
    // unique_ptr.
    AList->Adiciona(std::move(novo));
  }
  return true;
}

bool TJsonBrObject::JsonToObject(TvxEntidade* AObject, std::string_view AJson) {
  if (AObject == nullptr) return false;
  // The members are read into a list this thread keeps between calls, so that a
  // read allocates only what the entity keeps (a setter that reads JSON again
  // gets a list of its own).
  thread_local std::vector<TJsonMembro> reservada;
  thread_local bool emUso = false;
  std::vector<TJsonMembro> propria;
  // Chosen before the flag is raised. The outermost call gets the kept list, while a call made
  // from inside a setter finds the flag up and takes propria, since using reservada again would
  // overwrite members still being read.
  std::vector<TJsonMembro>& membros = emUso ? propria : reservada;
  // Puts the flag back on each way out, exceptions included. It restores the earlier value instead
  // of false, so the end of an inner call does not give away the list that the outer call is still
  // reading.
  struct Uso {
    bool& flag;
    bool antes;
    ~Uso() { flag = antes; }
  } uso{emUso, emUso};
  emUso = true;

  size_t n = 0;
  switch (JsonLerMembros(AJson, membros, n)) {
    case TJsonObjetoLido::Nulo: return true;  // an object without members
    case TJsonObjetoLido::NaoObjeto: return false;  // arrays fill lists; broken text changes nothing
    case TJsonObjetoLido::Lido: break;
  }
  const TChaves& chaves = Chaves(AObject->VxTipoEntidade());
  size_t dica = 0;
  // Only the first n entries belong to this text; the kept list may hold entries of an earlier
  // read after them.
  for (size_t i = 0; i < n; ++i) {
    TJsonMembro& m = membros[i];
    const TPropriedade* p = PropriedadeDoMembro(chaves, m.Nome, dica);
    if (p == nullptr || !p->Gravavel) continue;
    DefineOuExplica(*p, [&] { DefineDoMembroLido(*p, m, *AObject); });
  }
  // Nested documents are not kept alive until the next read.
  for (size_t i = 0; i < n; ++i)
    if (membros[i].Tipo == TJsonMembro::tvDocumento) membros[i].Documento = TVariant();
  return true;
}

bool TJsonBrObject::JsonToList(IvxListaEntidades* AList, std::string_view AJson) {
  TJsonData doc;
  doc.Init(AJson);
  // Tested here because DocumentoParaLista answers true for an object. Init turns the text null
  // into an empty object, so that text gives false as well.
  if (doc.Kind() != TJsonTypeKind::jtkArray) return false;
  return DocumentoParaLista(doc, AList);
}

std::unique_ptr<TvxListaObjetos> TJsonBrObject::JsonToObjectList(std::string_view AJson, const TvxTipo& AType) {
  auto lista = std::make_unique<TvxListaObjetos>(AType);
  // The list is still local, so a failure halfway frees the entities already read, and the caller
  // gets a complete list or none.
  if (!JsonToList(lista.get(), AJson)) return nullptr;
  return lista;
}

}  // namespace vx
