#include "framework/TJsonBrObject.h"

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

struct CacheMeta {
  std::mutex lock;
  std::map<const TvxTipo*, std::shared_ptr<const std::vector<TPropMeta>>> dict;
};
CacheMeta& Cache() {
  static CacheMeta c;
  return c;
}

void AppendDateText(std::string& out, double v) {
  out.push_back('"');
  out += DateTimeToText(v, true);
  out.push_back('"');
}

[[noreturn]] void NaoDocumento(const TVariant& v) {
  throw EJsonBrException("JSONBrVariantData.Data(" + std::to_string(v.VarType()) + "<>JSONVariant)");
}

const TJsonData& ExigeDocumento(const TVariant& v) {
  const TJsonData* d = v.Documento();
  if (d == nullptr) NaoDocumento(v);
  return *d;
}

// Text form of a value for the array rules: a document gives its JSON text.
std::vector<std::string> ItensDeTexto(const TVariant& v) {
  std::string s = v.ToText();
  std::vector<std::string> itens;
  std::string atual;
  auto fecha = [&]() {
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
  fecha();
  return itens;
}

template <class I>
I InteiroDe(const std::string& s) {
  TVariant v(s);
  return static_cast<I>(v.ToInt64());
}

double NumeroDe(const std::string& s) {
  double d = 0;
  if (!TryStrToFloat(s, d, FormatoPonto()))
    throw EVariantError("'" + s + "' is not a valid floating point value");
  return d;
}

void DefineDoMembro(const TPropriedade& p, const TVariant& v, TvxEntidade& e) {
  bool nulo = v.IsNull();
  switch (p.Tipo.Valor) {
    case V::Integer:
      if (!v.ToText().empty()) p.Ref<int32_t>(e) = v.ToInt32();
      return;
    case V::Int64:
      if (!v.ToText().empty()) p.Ref<int64_t>(e) = v.ToInt64();
      return;
    case V::Boolean:
      if (nulo) throw EVariantError("Could not convert variant of type (Null) into type (Boolean)");
      p.Ref<bool>(e) = v.ToBoolean();
      return;
    case V::Enumeration:
      if (!nulo && p.DefineOrdinal) p.DefineOrdinal(e, v.ToInt64());
      return;
    case V::TDate: p.Ref<TDate>(e) = TDate(nulo ? 0.0 : TextToDateTime(v.ToText())); return;
    case V::TTime: p.Ref<TTime>(e) = TTime(nulo ? 0.0 : TextToDateTime(v.ToText())); return;
    case V::TDateTime: p.Ref<TDateTime>(e) = TDateTime(nulo ? 0.0 : TextToDateTime(v.ToText())); return;
    case V::Double: p.Ref<double>(e) = nulo ? 0.0 : v.ToDouble(); return;
    case V::Currency: p.Ref<Currency>(e) = nulo ? Currency() : Currency::FromDouble(v.ToDouble()); return;
    case V::String: p.Ref<std::string>(e) = nulo ? std::string() : v.ToText(); return;
    case V::Variant: p.Ref<TVariant>(e) = v; return;
    case V::Bytes: return;
    case V::Objeto: {
      TvxEntidade* alvo = p.ObjetoDe ? p.ObjetoDe(e) : nullptr;
      if (alvo == nullptr) return;
      ExigeDocumento(v).ToObject(alvo);
      return;
    }
    case V::Lista: {
      IvxListaEntidades* alvo = p.ListaDe ? p.ListaDe(e) : nullptr;
      if (alvo == nullptr) return;
      TJsonBrObject::DocumentoParaLista(ExigeDocumento(v), alvo);
      return;
    }
    case V::ArrayString: {
      auto& a = p.Ref<std::vector<std::string>>(e);
      const TJsonData* d = v.Documento();
      if (d != nullptr && d->Kind() == TJsonTypeKind::jtkArray) {
        std::vector<std::string> out;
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
      if (auto t = NullableValueType(p.Tipo)) SetNullableFromVariant(p, e, *t, v);
      return;
  }
}

}  // namespace

// --- writer -----------------------------------------------------------------

const std::vector<TPropMeta>& TJsonBrObject::Metadados(const TvxTipo& tipo) {
  CacheMeta& c = Cache();
  {
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.dict.find(&tipo);
    if (it != c.dict.end()) return *it->second;
  }
  auto lista = std::make_shared<std::vector<TPropMeta>>();
  for (const auto& p : tipo.Propriedades) {
    if (!p.Gravavel) continue;
    TPropMeta m;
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
  std::string out;
  out.reserve(256);
  Escreve(out, AObject, AStoreClassName);
  return out;
}

std::string TJsonBrObject::ObjectListToJson(const IvxListaEntidades* AObjectList, bool AStoreClassName) {
  std::string out;
  EscreveLista(out, AObjectList, AStoreClassName);
  return out;
}

void TJsonBrObject::EscreveLista(std::string& out, const IvxListaEntidades* l, bool AStoreClassName) {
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
    try {
      EscreveValor(out, m, *o, AStoreClassName);
    } catch (const EvxPropriedade&) {
      throw;
    } catch (const std::exception& ex) {
      throw EvxPropriedade("Erro no GetValue() da propriedade [" + m.Prop->Nome + "]\r\n" + ex.what());
    }
    out.push_back(',');
  }
  if (out.back() == ',') out.back() = '}';
  else out.push_back('}');
}

void TJsonBrObject::EscreveValor(std::string& out, const TPropMeta& m, const TvxEntidade& e, bool AStoreClassName) {
  const TPropriedade& p = *m.Prop;
  switch (p.Tipo.Valor) {
    case V::Objeto: Escreve(out, p.ObjetoDe(const_cast<TvxEntidade&>(e)), AStoreClassName); return;
    case V::Lista: EscreveLista(out, p.ListaDe(const_cast<TvxEntidade&>(e)), AStoreClassName); return;
    case V::String: AppendStringToJson(out, p.Ref<std::string>(e)); return;
    case V::Integer: out += std::to_string(p.Ref<int32_t>(e)); return;
    case V::Int64: out += std::to_string(p.Ref<int64_t>(e)); return;
    case V::Boolean: out += p.Ref<bool>(e) ? "true" : "false"; return;
    case V::Enumeration: out += std::to_string(p.OrdinalDe(e)); return;
    case V::TDate:
    case V::TTime:
    case V::TDateTime: {
      double v = p.Tipo.Valor == V::TDate ? p.Ref<TDate>(e).value
                 : p.Tipo.Valor == V::TTime ? p.Ref<TTime>(e).value
                                            : p.Ref<TDateTime>(e).value;
      if (v == 0) out += "null";
      else AppendDateText(out, v);
      return;
    }
    case V::Double: out += NumeroJson(p.Ref<double>(e)); return;
    case V::Currency: out += NumeroJson(p.Ref<Currency>(e).ToDouble()); return;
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
    default: {
      auto t = NullableValueType(p.Tipo);
      if (!t) throw EVariantError("Invalid property type " + p.Tipo.Nome);
      TVariant v = GetNullableAsVariant(p, e, *t);
      if (v.IsNull()) {
        out += "null";
      } else if (auto* d = v.GetIf<TDateTime>()) {
        AppendDateText(out, d->value);  // "" for 0
      } else {
        AppendValueToJson(out, v);
      }
      return;
    }
  }
}

std::string TJsonBrObject::DynArrayStringToJson(const std::vector<std::string>& a) {
  std::string s = "[";
  for (size_t i = 0; i < a.size(); ++i) {
    if (i > 0) s += ", ";
    AppendStringToJson(s, a[i]);
  }
  return s + "]";
}

std::string TJsonBrObject::DynArrayIntegerToJson(const std::vector<int32_t>& a) {
  std::string s = "[";
  for (size_t i = 0; i < a.size(); ++i) {
    if (i > 0) s += ", ";
    s += std::to_string(a[i]);
  }
  return s + "]";
}

std::string TJsonBrObject::DynArrayDoubleToJson(const std::vector<double>& a) {
  std::string s = "[";
  for (size_t i = 0; i < a.size(); ++i) {
    if (i > 0) s += ", ";
    s += NumeroJson(a[i]);
  }
  return s + "]";
}

std::string TJsonBrObject::StringToJson(std::string_view AText) { return vx::StringToJson(AText); }
std::string TJsonBrObject::ValueToJson(const TVariant& AValue) { return vx::ValueToJson(AValue); }

TVariant TJsonBrObject::JsonVariant(std::string_view AJson) {
  TVariant v;
  if (!JsonParseValor(AJson, v)) return TVariant();
  return v;
}

TVariant TJsonBrObject::JsonVariant(TDynamicArrayValue AValues) {
  TJsonData d;
  d.InitFrom(std::move(AValues));
  return TVariant(std::move(d));
}

// --- reader -----------------------------------------------------------------

namespace {

// The matching keys of FindProperty (select alias, else PostgreSQL column, else
// declared name, lower-cased), derived once per class for the reader.
struct ChavesLeitura {
  std::mutex lock;
  std::map<const TvxTipo*, std::shared_ptr<const std::vector<std::pair<std::string, const TPropriedade*>>>> dict;
};

const std::vector<std::pair<std::string, const TPropriedade*>>& Chaves(const TvxTipo& tipo) {
  static ChavesLeitura c;
  {
    std::lock_guard<std::mutex> g(c.lock);
    auto it = c.dict.find(&tipo);
    if (it != c.dict.end()) return *it->second;
  }
  auto lista = std::make_shared<std::vector<std::pair<std::string, const TPropriedade*>>>();
  for (const auto& p : tipo.Propriedades) {
    std::string chave = ColumnAlias(p);
    if (chave.empty()) chave = ColumnName(p, true);
    lista->emplace_back(LowerCase(chave), &p);
  }
  std::lock_guard<std::mutex> g(c.lock);
  return *c.dict.emplace(&tipo, std::move(lista)).first->second;
}

const TPropriedade* PropriedadeDoMembro(const TvxTipo& tipo, const std::string& nome) {
  const auto& chaves = Chaves(tipo);
  // Most members arrive already in lower case: compare without copying first.
  for (const auto& [chave, p] : chaves)
    if (chave == nome) return p;
  std::string l = LowerCase(nome);
  if (l == nome) return nullptr;
  for (const auto& [chave, p] : chaves)
    if (chave == l) return p;
  return nullptr;
}

}  // namespace

bool TJsonData::ToObject(TvxEntidade* AObject) const {
  if (AObject == nullptr) return false;
  if (FVKind != TJsonTypeKind::jtkObject) return false;  // arrays fill lists, not entities
  const TvxTipo& tipo = AObject->VxTipoEntidade();
  for (int i = 0; i < FVCount; ++i) {
    const TPropriedade* p = PropriedadeDoMembro(tipo, FNames[static_cast<size_t>(i)]);
    if (p == nullptr || !p->Gravavel) continue;
    try {
      DefineDoMembro(*p, FValues[static_cast<size_t>(i)], *AObject);
    } catch (const EvxPropriedade&) {
      throw;
    } catch (const std::exception& ex) {
      throw EvxPropriedade("Erro no SetValue() da propriedade [" + p->Nome + "]\r\n" + ex.what());
    }
  }
  return true;
}

bool TJsonBrObject::DocumentoParaLista(const TJsonData& doc, IvxListaEntidades* AList) {
  if (AList == nullptr) return false;
  if (doc.Kind() == TJsonTypeKind::jtkObject) return true;  // a list has no members to fill
  if (doc.Kind() != TJsonTypeKind::jtkArray) return false;
  const TvxTipo& tipo = AList->TipoElemento();
  for (const auto& el : doc.Values()) {
    if (tipo.Cria == nullptr) throw EvxException("Cannot find method \"Create\" in the object");
    std::unique_ptr<TvxEntidade> novo = tipo.Cria();
    if (!ExigeDocumento(el).ToObject(novo.get())) return false;
    AList->Adiciona(std::move(novo));
  }
  return true;
}

bool TJsonBrObject::JsonToObject(TvxEntidade* AObject, std::string_view AJson) {
  if (AObject == nullptr) return false;
  TJsonData doc;
  doc.Init(AJson);
  return doc.ToObject(AObject);
}

bool TJsonBrObject::JsonToList(IvxListaEntidades* AList, std::string_view AJson) {
  TJsonData doc;
  doc.Init(AJson);
  if (doc.Kind() != TJsonTypeKind::jtkArray) return false;
  return DocumentoParaLista(doc, AList);
}

std::unique_ptr<TvxListaObjetos> TJsonBrObject::JsonToObjectList(std::string_view AJson, const TvxTipo& AType) {
  auto lista = std::make_unique<TvxListaObjetos>(AType);
  if (!JsonToList(lista.get(), AJson)) return nullptr;
  return lista;
}

}  // namespace vx
