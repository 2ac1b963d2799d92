#include "framework/TJsonData.h"

#include <charconv>
#include <cmath>

#include "framework/EJsonBrException.h"
#include "framework/JsonTexto.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "framework/Utf8.h"

namespace vx {

// Levels a document may nest, the outer one included; the program's own entities use
// a handful.
constexpr size_t kProfundidadeMaxima = 512;

// Reads the text in place by position (0-based here).
class TJsonParser {
 public:
  explicit TJsonParser(std::string_view json) : FJson(json) {}

  void Brancos() {
    while (FIndex < FJson.size() && static_cast<unsigned char>(FJson[FIndex]) <= 32) ++FIndex;
  }

  bool Valor(TVariant& out) {
    Brancos();
    if (FIndex >= FJson.size()) return false;
    char c = FJson[FIndex];
    if (c == '"') {
      std::string s;
      if (!Texto(s)) return false;
      out = TVariant(std::move(s));
      return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return Numero(out);
    if (c == '[' || c == '{') {
      TJsonData doc;
      if (!Documento(doc)) return false;
      out = TVariant(std::move(doc));
      return true;
    }
    if (Palavra("true")) { out = TVariant(true); return true; }
    if (Palavra("false")) { out = TVariant(false); return true; }
    if (Palavra("null")) { out = TVariant::Null(); return true; }
    return false;
  }

  // An object or array at the current position.
  bool Documento(TJsonData& doc) {
    // The parser recurses once per level: a text of nothing but "[" from outside
    // must not exhaust the stack, so past the limit the text reads as malformed.
    if (FProfundidade >= kProfundidadeMaxima) return false;
    ++FProfundidade;
    struct Saida {
      size_t& profundidade;
      ~Saida() { --profundidade; }
    } saida{FProfundidade};
    Brancos();
    if (FIndex >= FJson.size()) return false;
    doc.Init();
    if (FJson[FIndex] == '[') {
      ++FIndex;
      doc.FVKind = TJsonTypeKind::jtkArray;
      Brancos();
      if (FIndex < FJson.size() && FJson[FIndex] == ']') {
        ++FIndex;
        return true;
      }
      while (true) {
        TVariant v;
        if (!Valor(v)) return false;
        doc.FValues.push_back(std::move(v));
        ++doc.FVCount;
        Brancos();
        if (FIndex >= FJson.size()) return false;
        char c = FJson[FIndex++];
        if (c == ']') return true;
        if (c != ',') return false;
      }
    }
    if (FJson[FIndex] != '{') return false;
    ++FIndex;
    doc.FVKind = TJsonTypeKind::jtkObject;
    Brancos();
    if (FIndex < FJson.size() && FJson[FIndex] == '}') {
      ++FIndex;
      return true;
    }
    while (true) {
      std::string nome;
      if (!Nome(nome)) return false;
      TVariant v;
      if (!Valor(v)) return false;
      doc.FNames.push_back(std::move(nome));
      doc.FValues.push_back(std::move(v));
      ++doc.FVCount;
      Brancos();
      if (FIndex >= FJson.size()) return false;
      char c = FJson[FIndex++];
      if (c == '}') return true;
      if (c != ',') return false;
    }
  }

  size_t FIndex = 0;

 private:
  size_t FProfundidade = 0;
  bool Palavra(std::string_view w) {
    if (FJson.substr(FIndex, w.size()) == w) {
      FIndex += w.size();
      return true;
    }
    return false;
  }

  static bool Inicial(char c) { return c == '$' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool Seguinte(char c) { return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

  bool Nome(std::string& nome) {
    Brancos();
    if (FIndex >= FJson.size()) return false;
    if (FJson[FIndex] == '"') {
      if (!Texto(nome)) return false;
      Brancos();
      if (FIndex >= FJson.size() || FJson[FIndex] != ':') return false;
      ++FIndex;
      return true;
    }
    if (!Inicial(FJson[FIndex])) return false;
    size_t ini = FIndex++;
    while (FIndex < FJson.size() && Seguinte(FJson[FIndex])) ++FIndex;
    if (FIndex >= FJson.size() || (FJson[FIndex] != ':' && FJson[FIndex] != '=')) return false;
    nome = std::string(FJson.substr(ini, FIndex - ini));
    ++FIndex;
    return true;
  }

  bool Numero(TVariant& out) {
    size_t ini = FIndex;
    while (FIndex < FJson.size()) {
      char c = FJson[FIndex];
      if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e') ++FIndex;
      else break;
    }
    std::string_view tok = FJson.substr(ini, FIndex - ini);
    int64_t i = 0;
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), i);
    if (r.ec == std::errc() && r.ptr == tok.data() + tok.size()) {
      out = TVariant(i);
      return true;
    }
    double d = 0;
    std::string_view t = tok;
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    auto rd = std::from_chars(t.data(), t.data() + t.size(), d);
    if (rd.ec == std::errc() && rd.ptr == t.data() + t.size() && !t.empty()) {
      out = TVariant(d);
      return true;
    }
    return false;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hexadecimal digits at FIndex; -1 when not.
  int Hex4() {
    if (FIndex + 4 > FJson.size()) return -1;
    int v = 0;
    for (int k = 0; k < 4; ++k) {
      int h = Hex(FJson[FIndex + k]);
      if (h < 0) return -1;
      v = v * 16 + h;
    }
    FIndex += 4;
    return v;
  }

  // A string at FIndex (on its opening quote).
  bool Texto(std::string& out) {
    size_t ini = ++FIndex;
    size_t fim = FJson.find_first_of("\"\\", ini);
    if (fim == std::string_view::npos) return false;  // no closing quote and no backslash
    if (FJson[fim] == '"') {
      out.assign(FJson.substr(ini, fim - ini));
      FIndex = fim + 1;
      return true;
    }
    // An escaped string. On a broken escape the value is the text before the
    // first backslash and parsing goes on from where it stopped.
    size_t primeiraBarra = fim;
    out.assign(FJson.substr(ini, fim - ini));
    FIndex = fim;
    auto quebrado = [&]() {
      out.assign(FJson.substr(ini, primeiraBarra - ini));
      return true;
    };
    while (true) {
      if (FIndex >= FJson.size()) return quebrado();
      char c = FJson[FIndex];
      if (c == '"') {
        ++FIndex;
        return true;
      }
      if (c != '\\') {
        out.push_back(c);
        ++FIndex;
        continue;
      }
      ++FIndex;
      if (FIndex >= FJson.size()) return quebrado();
      char e = FJson[FIndex++];
      switch (e) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          int u = Hex4();
          if (u < 0) return quebrado();
          uint32_t cp = static_cast<uint32_t>(u);
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate takes the low one that follows it.
            size_t salva = FIndex;
            if (FIndex + 1 < FJson.size() && FJson[FIndex] == '\\' && FJson[FIndex + 1] == 'u') {
              FIndex += 2;
              int lo = Hex4();
              if (lo >= 0xDC00 && lo <= 0xDFFF) cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(lo) - 0xDC00);
              else FIndex = salva, cp = 0xFFFD;
            } else {
              cp = 0xFFFD;
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
          }
          PoeUtf8(out, cp);
          break;
        }
        default: out.push_back(e); break;
      }
    }
  }

  std::string_view FJson;
};

void TJsonData::LiberarValores(std::vector<TVariant>& valores) {
  // Nested documents are taken apart into one flat list before they go, so freeing
  // a deep document needs no stack per level: each document dies without children.
  std::vector<TVariant> pendentes;
  const auto soltarFilhos = [&pendentes](std::vector<TVariant>& lista) {
    for (TVariant& v : lista)
      if (TJsonData* filho = v.Documento(); filho != nullptr && !filho->FValues.empty()) {
        for (TVariant& neto : filho->FValues) pendentes.push_back(std::move(neto));
        filho->FValues.clear();
      }
  };
  soltarFilhos(valores);
  valores.clear();
  while (!pendentes.empty()) {
    TVariant v = std::move(pendentes.back());
    pendentes.pop_back();
    if (TJsonData* doc = v.Documento(); doc != nullptr && !doc->FValues.empty()) {
      for (TVariant& filho : doc->FValues) pendentes.push_back(std::move(filho));
      doc->FValues.clear();
    }
  }
}

TJsonData::~TJsonData() { LiberarValores(FValues); }

TJsonData::TJsonData(const TJsonData&) = default;
TJsonData::TJsonData(TJsonData&&) noexcept = default;

TJsonData& TJsonData::operator=(const TJsonData& o) {
  if (this != &o) *this = TJsonData(o);
  return *this;
}

TJsonData& TJsonData::operator=(TJsonData&& o) noexcept {
  if (this == &o) return *this;
  // The old values may hold o itself (a child moved up into its parent's place):
  // take o's content first, free the old values after.
  std::vector<TVariant> antigos = std::move(FValues);
  FVType = o.FVType;
  FVKind = o.FVKind;
  FVCount = o.FVCount;
  FNames = std::move(o.FNames);
  FValues = std::move(o.FValues);
  o.FValues.clear();
  LiberarValores(antigos);
  return *this;
}

void TJsonData::Init() {
  FVType = TVariant::varJson;
  FVKind = TJsonTypeKind::jtkUndefined;
  FVCount = 0;
  FNames.clear();
  LiberarValores(FValues);
}

void TJsonData::Init(std::string_view AJson) {
  Init();
  TJsonParser p(AJson);
  p.Brancos();
  if (AJson.substr(p.FIndex, 4) == "null") {
    FVKind = TJsonTypeKind::jtkObject;
    return;
  }
  TJsonData doc;
  if (p.Documento(doc)) *this = std::move(doc);
  else Init();
}

void TJsonData::InitFrom(TDynamicArrayValue AValues) {
  Init();
  FVKind = TJsonTypeKind::jtkArray;
  FValues = std::move(AValues);
  FVCount = static_cast<int32_t>(FValues.size());
}

void TJsonData::Clear() { Init(); }

void TJsonData::AddNameValue(const std::string& AName, TVariant AValue) {
  if (FVKind == TJsonTypeKind::jtkArray) throw EJsonBrException("AddNameValue(" + AName + ") over array");
  FVKind = TJsonTypeKind::jtkObject;
  FNames.push_back(AName);
  FValues.push_back(std::move(AValue));
  ++FVCount;
}

void TJsonData::AddValue(TVariant AValue) {
  if (FVKind == TJsonTypeKind::jtkObject) throw EJsonBrException("AddValue() over object");
  FVKind = TJsonTypeKind::jtkArray;
  FValues.push_back(std::move(AValue));
  ++FVCount;
}

bool TJsonData::FromJson(std::string_view AJson) {
  TJsonParser p(AJson);
  TJsonData doc;
  if (!p.Documento(doc)) return false;
  *this = std::move(doc);
  return true;
}

int TJsonData::NameIndex(std::string_view AName) const {
  if (FVKind != TJsonTypeKind::jtkObject) return -1;
  for (int i = 0; i < FVCount; ++i)
    if (FNames[static_cast<size_t>(i)] == AName) return i;
  return -1;
}

std::string TJsonData::ToJson() const {
  switch (FVKind) {
    case TJsonTypeKind::jtkUndefined: return "null";
    case TJsonTypeKind::jtkArray: {
      std::string s = "[";
      for (int i = 0; i < FVCount; ++i) {
        if (i > 0) s += ", ";
        AppendValueToJson(s, FValues[static_cast<size_t>(i)]);
      }
      return s + "]";
    }
    case TJsonTypeKind::jtkObject: {
      std::string s = "{";
      for (int i = 0; i < FVCount; ++i) {
        if (i > 0) s += ", ";
        AppendStringToJson(s, FNames[static_cast<size_t>(i)]);
        s += ':';
        AppendValueToJson(s, FValues[static_cast<size_t>(i)]);
      }
      return s + "}";
    }
  }
  return "null";
}

TVariant* TJsonData::Value(std::string_view AName) {
  int i = NameIndex(AName);
  return i < 0 ? nullptr : &FValues[static_cast<size_t>(i)];
}

void TJsonData::SetValue(const std::string& AName, TVariant AValue) {
  if (AName.empty()) throw EJsonBrException("Unexpected Value['']");
  if (TVariant* v = Value(AName)) *v = std::move(AValue);
  else AddNameValue(AName, std::move(AValue));
}

bool JsonParseValor(std::string_view AJson, TVariant& out) {
  TJsonParser p(AJson);
  return p.Valor(out);
}

int JsonCount(const TVariant& v) {
  const TJsonData* d = v.Documento();
  return d ? d->Count() : 0;
}

void JsonSetByName(TVariant& v, const std::string& AName, TVariant AValue) {
  TJsonData* d = v.Documento();
  if (d == nullptr) throw EJsonBrException("Unexpected Value[] access");
  d->SetValue(AName, std::move(AValue));
}

// --- value text -------------------------------------------------------------

std::string NumeroJson(double v) {
  // JSON has no text for these; "NAN" would make the whole text unreadable.
  if (!std::isfinite(v)) return "null";
  // 15 digits is the text stored data and readers are used to; where it does not
  // read back as the same double (the largest double rounds above the range), the
  // shortest longer text that does: 17 digits always do.
  for (int digitos = 15; digitos < 17; ++digitos) {
    std::string texto = FloatToStrGeral(v, FormatoEnUs(), digitos);
    double lido = 0;
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), lido);
    if (r.ec == std::errc() && r.ptr == texto.data() + texto.size() && lido == v) return texto;
  }
  return FloatToStrGeral(v, FormatoEnUs(), 17);
}

void AppendStringToJson(std::string& out, std::string_view t) {
  bool limpo = true;
  for (char c : t)
    if (static_cast<unsigned char>(c) < 32 || c == '"' || c == '\\') {
      limpo = false;
      break;
    }
  out.push_back('"');
  if (limpo) {
    out.append(t);
  } else {
    static const char* hex = "0123456789ABCDEF";
    for (char c : t) {
      unsigned char u = static_cast<unsigned char>(c);
      switch (c) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
          if (u < 32) {
            out += "\\u00";
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
          } else {
            out.push_back(c);
          }
      }
    }
  }
  out.push_back('"');
}

std::string StringToJson(std::string_view AText) {
  std::string s;
  s.reserve(AText.size() + 2);
  AppendStringToJson(s, AText);
  return s;
}

void AppendValueToJson(std::string& out, const TVariant& v) {
  if (const TJsonData* d = v.Documento()) {
    out += d->ToJson();
  } else if (v.IsNull()) {
    out += "null";
  } else if (auto* dt = v.GetIf<TDateTime>()) {
    if (dt->value == 0) out += "null";
    else {
      out.push_back('"');
      out += DateTimeToText(dt->value, true);
      out.push_back('"');
    }
  } else if (auto* b = v.GetIf<bool>()) {
    out += *b ? "true" : "false";
  } else if (auto* i = v.GetIf<int32_t>()) {
    out += std::to_string(*i);
  } else if (auto* l = v.GetIf<int64_t>()) {
    out += std::to_string(*l);
  } else if (auto* f = v.GetIf<double>()) {
    out += NumeroJson(*f);
  } else if (auto* c = v.GetIf<Currency>()) {
    out += NumeroJson(c->ToDouble());
  } else if (auto* s = v.AsString()) {
    AppendStringToJson(out, *s);
  }
}

std::string ValueToJson(const TVariant& AValue) {
  std::string s;
  AppendValueToJson(s, AValue);
  return s;
}

}  // namespace vx
