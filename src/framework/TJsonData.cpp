#include "framework/TJsonData.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "framework/EJsonBrException.h"
#include "framework/JsonTexto.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "framework/Utf8.h"

namespace vx {

// Levels a document may nest, the outer one included; the program's own entities use
// a handful.
constexpr size_t kProfundidadeMaxima = 512;

// Position of the first '"' or '\\' in s from i on; s.size() when none. Eight bytes
// at a time: texts are read for every member of every entity that comes as JSON.
size_t AspasOuBarra(std::string_view s, size_t i) {
  constexpr uint64_t kUns = 0x0101010101010101ULL, kAltos = 0x8080808080808080ULL;
  constexpr uint64_t kAspas = 0x2222222222222222ULL, kBarras = 0x5C5C5C5C5C5C5C5CULL;
  const char* p = s.data();
  const size_t n = s.size();
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    const uint64_t a = w ^ kAspas, b = w ^ kBarras;
    // A byte of a or b that is zero marks a hit; the lowest marked byte is exact.
    const uint64_t achados = ((a - kUns) & ~a & kAltos) | ((b - kUns) & ~b & kAltos);
    if (achados != 0) {
      uint64_t bits = achados;
      if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
      return i + static_cast<size_t>(__builtin_ctzll(bits) >> 3);
    }
  }
  while (i < n && p[i] != '"' && p[i] != '\\') ++i;
  return i;
}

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
    if (c == '-' || (c >= '0' && c <= '9')) {
      int64_t i = 0;
      double d = 0;
      switch (Numero(i, d)) {
        case kInteiro: out = TVariant(i); return true;
        case kReal: out = TVariant(d); return true;
        default: return false;
      }
    }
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

  // Valor into a flat member: texts as views, documents as variants.
  bool ValorBruto(TJsonMembro& m) {
    Brancos();
    if (FIndex >= FJson.size()) return false;
    char c = FJson[FIndex];
    if (c == '"') {
      m.Tipo = TJsonMembro::tvTexto;
      return TextoBruto(m.Texto, m.BufferTexto);
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      switch (Numero(m.Inteiro, m.Real)) {
        case kInteiro: m.Tipo = TJsonMembro::tvInteiro; return true;
        case kReal: m.Tipo = TJsonMembro::tvReal; return true;
        default: return false;
      }
    }
    if (c == '[' || c == '{') {
      TJsonData doc;
      if (!Documento(doc)) return false;
      m.Tipo = TJsonMembro::tvDocumento;
      m.Documento = TVariant(std::move(doc));
      return true;
    }
    if (Palavra("true") || Palavra("false")) {
      m.Tipo = TJsonMembro::tvLogico;
      m.Logico = FJson[FIndex - 4] == 't';  // "true" ends here, "false" ends with "alse"
      return true;
    }
    if (Palavra("null")) {
      m.Tipo = TJsonMembro::tvNulo;
      return true;
    }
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
    return Membros([&]() {
      std::string nome;
      TVariant v;
      if (!Nome(nome) || !Valor(v)) return false;
      doc.FNames.push_back(std::move(nome));
      doc.FValues.push_back(std::move(v));
      ++doc.FVCount;
      return true;
    });
  }

  // The object at the current position as a flat list of members (see JsonLerMembros).
  TJsonObjetoLido ObjetoPlano(std::vector<TJsonMembro>& membros, size_t& n) {
    n = 0;
    Brancos();
    if (FJson.substr(FIndex, 4) == "null") return TJsonObjetoLido::Nulo;
    if (FIndex >= FJson.size() || FJson[FIndex] != '{') return TJsonObjetoLido::NaoObjeto;
    ++FIndex;
    ++FProfundidade;  // the object is the first level, as for Documento
    const bool ok = Membros([&]() {
      if (n == membros.size()) membros.emplace_back();
      TJsonMembro& m = membros[n];
      if (!NomeBruto(m.Nome, m.BufferNome) || !ValorBruto(m)) return false;
      ++n;
      return true;
    });
    --FProfundidade;
    if (ok) return TJsonObjetoLido::Lido;
    n = 0;
    return TJsonObjetoLido::NaoObjeto;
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

  // The members of an object, after its "{" up to and with its "}"; leMembro()
  // reads one name and its value.
  template <class LeMembro>
  bool Membros(LeMembro leMembro) {
    Brancos();
    if (FIndex < FJson.size() && FJson[FIndex] == '}') {
      ++FIndex;
      return true;
    }
    while (true) {
      if (!leMembro()) return false;
      Brancos();
      if (FIndex >= FJson.size()) return false;
      char c = FJson[FIndex++];
      if (c == '}') return true;
      if (c != ',') return false;
    }
  }

  static bool Inicial(char c) { return c == '$' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool Seguinte(char c) { return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

  bool Nome(std::string& nome) {
    std::string_view v;
    if (!NomeBruto(v, nome)) return false;
    if (v.data() != nome.data()) nome.assign(v);
    return true;
  }

  // A member name and its ":" (or "=" after an unquoted name): a view into the text,
  // or into `buffer` when it had escapes.
  bool NomeBruto(std::string_view& nome, std::string& buffer) {
    Brancos();
    if (FIndex >= FJson.size()) return false;
    if (FJson[FIndex] == '"') {
      if (!TextoBruto(nome, buffer)) return false;
      Brancos();
      if (FIndex >= FJson.size() || FJson[FIndex] != ':') return false;
      ++FIndex;
      return true;
    }
    if (!Inicial(FJson[FIndex])) return false;
    size_t ini = FIndex++;
    while (FIndex < FJson.size() && Seguinte(FJson[FIndex])) ++FIndex;
    if (FIndex >= FJson.size() || (FJson[FIndex] != ':' && FJson[FIndex] != '=')) return false;
    nome = FJson.substr(ini, FIndex - ini);
    ++FIndex;
    return true;
  }

  enum TipoNumero { kInvalido, kInteiro, kReal };

  // The usual numbers read by hand with the result of the general reading below:
  // up to 15 digits, with or without a fraction, no exponent. A fraction is n / 10^k
  // with n and 10^k exact doubles, so the one division gives the nearest double.
  static bool NumeroCurto(std::string_view tok, int64_t& inteiro, double& real, TipoNumero& tipo) {
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    const bool negativo = !tok.empty() && tok[0] == '-';
    if (negativo) ++i;
    int64_t n = 0;
    size_t digitos = 0;
    for (; i < tok.size() && tok[i] >= '0' && tok[i] <= '9'; ++i) {
      if (++digitos > 15) return false;
      n = n * 10 + (tok[i] - '0');
    }
    if (digitos == 0) return false;
    if (i == tok.size()) {
      inteiro = negativo ? -n : n;
      tipo = kInteiro;
      return true;
    }
    if (tok[i] != '.') return false;
    const size_t inicioFracao = ++i;
    for (; i < tok.size() && tok[i] >= '0' && tok[i] <= '9'; ++i) {
      if (++digitos > 15) return false;
      n = n * 10 + (tok[i] - '0');
    }
    if (i != tok.size() || i == inicioFracao) return false;
    const double v = static_cast<double>(n) / kPotencias[i - inicioFracao];
    real = negativo ? -v : v;
    tipo = kReal;
    return true;
  }

  // A number: a 64-bit integer when the whole token is one, else a double.
  TipoNumero Numero(int64_t& inteiro, double& real) {
    TipoNumero tipo = kInvalido;
    size_t ini = FIndex;
    while (FIndex < FJson.size()) {
      char c = FJson[FIndex];
      if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e') ++FIndex;
      else break;
    }
    std::string_view tok = FJson.substr(ini, FIndex - ini);
    if (NumeroCurto(tok, inteiro, real, tipo)) return tipo;
    auto r = std::from_chars(tok.data(), tok.data() + tok.size(), inteiro);
    if (r.ec == std::errc() && r.ptr == tok.data() + tok.size()) return kInteiro;
    std::string_view t = tok;
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    auto rd = std::from_chars(t.data(), t.data() + t.size(), real);
    if (rd.ec == std::errc() && rd.ptr == t.data() + t.size() && !t.empty()) return kReal;
    return kInvalido;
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
    std::string_view v;
    if (!TextoBruto(v, out)) return false;
    if (v.data() != out.data()) out.assign(v);
    return true;
  }

  // A string at FIndex (on its opening quote) as a view: into the text when it has
  // no escapes (or a broken one), else into `buffer`, which holds the decoded text.
  bool TextoBruto(std::string_view& vista, std::string& buffer) {
    size_t ini = ++FIndex;
    size_t fim = AspasOuBarra(FJson, ini);
    if (fim >= FJson.size()) return false;  // no closing quote and no backslash
    if (FJson[fim] == '"') {
      vista = FJson.substr(ini, fim - ini);
      FIndex = fim + 1;
      return true;
    }
    // An escaped string. On a broken escape the value is the text before the
    // first backslash and parsing goes on from where it stopped.
    size_t primeiraBarra = fim;
    std::string& out = buffer;
    out.assign(FJson.substr(ini, fim - ini));
    FIndex = fim;
    auto quebrado = [&]() {
      vista = FJson.substr(ini, primeiraBarra - ini);
      return true;
    };
    while (true) {
      if (FIndex >= FJson.size()) return quebrado();
      char c = FJson[FIndex];
      if (c == '"') {
        ++FIndex;
        vista = out;
        return true;
      }
      if (c != '\\') {
        const size_t j = AspasOuBarra(FJson, FIndex + 1);
        out.append(FJson.data() + FIndex, j - FIndex);
        FIndex = j;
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

namespace {
// Where a view starts inside a buffer, or nothing when it views something else
// (the text read). std::less gives pointers into unrelated objects an order.
std::optional<size_t> InicioNoBuffer(std::string_view v, const std::string& buffer) {
  if (v.data() == nullptr || buffer.empty()) return std::nullopt;
  const std::less_equal<const char*> antes;
  if (!antes(buffer.data(), v.data()) || !antes(v.data() + v.size(), buffer.data() + buffer.size()))
    return std::nullopt;
  return static_cast<size_t>(v.data() - buffer.data());
}

std::string_view NoBuffer(std::string_view v, std::optional<size_t> inicio, const std::string& buffer) {
  return inicio ? std::string_view(buffer).substr(*inicio, v.size()) : v;
}
}  // namespace

TJsonMembro::TJsonMembro(const TJsonMembro& o) { *this = o; }

TJsonMembro::TJsonMembro(TJsonMembro&& o) noexcept { *this = std::move(o); }

TJsonMembro& TJsonMembro::operator=(const TJsonMembro& o) {
  if (this == &o) return *this;
  Tipo = o.Tipo;
  Logico = o.Logico;
  Inteiro = o.Inteiro;
  Real = o.Real;
  Documento = o.Documento;
  BufferNome = o.BufferNome;
  BufferTexto = o.BufferTexto;
  Nome = NoBuffer(o.Nome, InicioNoBuffer(o.Nome, o.BufferNome), BufferNome);
  Texto = NoBuffer(o.Texto, InicioNoBuffer(o.Texto, o.BufferTexto), BufferTexto);
  return *this;
}

TJsonMembro& TJsonMembro::operator=(TJsonMembro&& o) noexcept {
  if (this == &o) return *this;
  // The positions are taken before the buffers move.
  const std::optional<size_t> nome = InicioNoBuffer(o.Nome, o.BufferNome);
  const std::optional<size_t> texto = InicioNoBuffer(o.Texto, o.BufferTexto);
  Tipo = o.Tipo;
  Logico = o.Logico;
  Inteiro = o.Inteiro;
  Real = o.Real;
  Documento = std::move(o.Documento);
  BufferNome = std::move(o.BufferNome);
  BufferTexto = std::move(o.BufferTexto);
  Nome = NoBuffer(o.Nome, nome, BufferNome);
  Texto = NoBuffer(o.Texto, texto, BufferTexto);
  o.Nome = {};
  o.Texto = {};
  return *this;
}

TVariant TJsonMembro::ComoVariant() const {
  switch (Tipo) {
    case tvNulo: return TVariant::Null();
    case tvLogico: return TVariant(Logico);
    case tvInteiro: return TVariant(Inteiro);
    case tvReal: return TVariant(Real);
    case tvTexto: return TVariant(std::string(Texto));
    case tvDocumento: return Documento;
  }
  return TVariant();
}

TJsonObjetoLido JsonLerMembros(std::string_view AJson, std::vector<TJsonMembro>& membros, size_t& n) {
  TJsonParser p(AJson);
  return p.ObjetoPlano(membros, n);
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

}  // namespace vx
