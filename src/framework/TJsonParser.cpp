/*
 * Reads JSON by recursive descent over one shared position, FIndex. Valor picks text, number,
 * document or word by the first character; Documento calls it back for its elements and member
 * values, so the two recurse together. ObjetoPlano takes the outer object through the same Membros
 * loop, but NomeBruto and ValorBruto store views there instead of building a string for each text.
 * Failure travels up as false, and whatever was stored until then must be thrown away.
 */
#include "framework/TJsonParser.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "framework/Utf8.h"

namespace vx {
namespace {

// Levels a document may nest, the outer one included; the program's own entities use
// a handful.
constexpr size_t kProfundidadeMaxima = 512;

// Position of the first '"' or '\\' in s from i on; s.size() when none. Eight bytes
// at a time: texts are read for every member of every entity that comes as JSON.
size_t AspasOuBarra(std::string_view s, size_t i) {
  // XOR with the repeated character turns a matching byte into zero, and subtracting one from a
  // zero byte sets its high bit, which ~a lets through only where the byte had that bit clear. The
  // mark is bit 7 of its byte: on a little-endian machine a quote in the third byte gives bit 23,
  // and 23 >> 3 is offset 2. The last one to seven bytes are left to the plain loop, so the read
  // never passes the end.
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

}  // namespace

bool TJsonParser::Palavra(std::string_view w) {
  // Compares a prefix only: "trueish" matches "true" and leaves "ish", which the enclosing object
  // or array then refuses because it wants a comma or its closing mark.
  if (FJson.substr(FIndex, w.size()) == w) {
    FIndex += w.size();
    return true;
  }
  return false;
}

template <class LeMembro>
bool TJsonParser::Membros(LeMembro leMembro) {
  Brancos();
  if (FIndex < FJson.size() && FJson[FIndex] == '}') {
    ++FIndex;
    return true;
  }
  while (true) {
    // A comma always leads back here, so "{a:1,}" fails: the name reader finds "}" where a name
    // must start. Only the test before the loop accepts an object without members.
    if (!leMembro()) return false;
    Brancos();
    if (FIndex >= FJson.size()) return false;
    char c = FJson[FIndex++];
    if (c == '}') return true;
    if (c != ',') return false;
  }
}

bool TJsonParser::Valor(TVariant& out) {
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

bool TJsonParser::ValorBruto(TJsonMembro& m) {
  // The member may be a reused one, so only the field that belongs to Tipo means anything
  // afterwards; the others can hold leftovers. Reading "1e5", for instance, can leave 1 in Inteiro
  // while Tipo says tvReal.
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

bool TJsonParser::Documento(TJsonData& doc) {
  // The parser recurses once per level: a text of nothing but "[" from outside
  // must not exhaust the stack, so past the limit the text reads as malformed.
  if (FProfundidade >= kProfundidadeMaxima) return false;
  // The guard declared next gives the level back on every way out, so siblings do not add up: in
  // "[[],[]]" both inner arrays are level 2.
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
    // Name, value and count grow together and only after both parts were read, so an index into
    // the names fits the values too.
    doc.FNames.push_back(std::move(nome));
    doc.FValues.push_back(std::move(v));
    ++doc.FVCount;
    return true;
  });
}

TJsonObjetoLido TJsonParser::ObjetoPlano(std::vector<TJsonMembro>& membros, size_t& n) {
  n = 0;
  Brancos();
  // Only the first four characters are looked at, and FIndex stays in front of them.
  if (FJson.substr(FIndex, 4) == "null") return TJsonObjetoLido::Nulo;
  if (FIndex >= FJson.size() || FJson[FIndex] != '{') return TJsonObjetoLido::NaoObjeto;
  ++FIndex;
  ++FProfundidade;  // the object is the first level, as for Documento
  const bool ok = Membros([&]() {
    // The list may move its elements when it grows, so the reference is taken after that. n rises
    // only once a member is complete; elements from n on are spare storage.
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

bool TJsonParser::Nome(std::string& nome) {
  std::string_view v;
  if (!NomeBruto(v, nome)) return false;
  // The target string doubles as the escape buffer. If the view already lies in it the decoded
  // name is in place; otherwise the view is on the text, and assign replaces any half-decoded
  // leftovers.
  if (v.data() != nome.data()) nome.assign(v);
  return true;
}

bool TJsonParser::NomeBruto(std::string_view& nome, std::string& buffer) {
  Brancos();
  if (FIndex >= FJson.size()) return false;
  if (FJson[FIndex] == '"') {
    if (!TextoBruto(nome, buffer)) return false;
    Brancos();
    // Blanks may stand between a quoted name and its colon, and "=" is refused here. An unquoted
    // name is the reverse: "=" will do, but the separator must follow the name at once.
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

// The usual numbers read by hand with the result of the general reading below:
// up to 15 digits, with or without a fraction, no exponent. A fraction is n / 10^k
// with n and 10^k exact doubles, so the one division gives the nearest double.
bool TJsonParser::NumeroCurto(std::string_view tok, int64_t& inteiro, double& real, TipoNumero& tipo) {
  static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  const bool negativo = !tok.empty() && tok[0] == '-';
  if (negativo) ++i;
  int64_t n = 0;
  size_t digitos = 0;
  for (; i < tok.size() && tok[i] >= '0' && tok[i] <= '9'; ++i) {
    // Leading zeros count as digits too. Fifteen digits stay below 2^53, so n fits a double
    // exactly and the products cannot overflow; longer numbers go to the general reading in
    // Numero.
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
  // For "-12.50", n is 1250 with two fraction digits, so 1250 / 100 gives 12.5 and the sign is put
  // back after it.
  const double v = static_cast<double>(n) / kPotencias[i - inicioFracao];
  real = negativo ? -v : v;
  tipo = kReal;
  return true;
}

TJsonParser::TipoNumero TJsonParser::Numero(int64_t& inteiro, double& real) {
  TipoNumero tipo = kInvalido;
  size_t ini = FIndex;
  while (FIndex < FJson.size()) {
    char c = FJson[FIndex];
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e') ++FIndex;
    else break;
  }
  std::string_view tok = FJson.substr(ini, FIndex - ini);
  if (NumeroCurto(tok, inteiro, real, tipo)) return tipo;
  // The integer must use up the whole token, or "1e5" would read as 1. One past the 64-bit range,
  // such as 9223372036854775808, fails here and becomes a double, while 1e400 is out of range for
  // both and makes the value invalid.
  auto r = std::from_chars(tok.data(), tok.data() + tok.size(), inteiro);
  if (r.ec == std::errc() && r.ptr == tok.data() + tok.size()) return kInteiro;
  std::string_view t = tok;
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  auto rd = std::from_chars(t.data(), t.data() + t.size(), real);
  if (rd.ec == std::errc() && rd.ptr == t.data() + t.size() && !t.empty()) return kReal;
  return kInvalido;
}

int TJsonParser::Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int TJsonParser::Hex4() {
  // FIndex moves only after four good digits, so on failure it still stands on the first of them.
  // "00e9" gives 14 * 16 + 9 = 233.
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

bool TJsonParser::Texto(std::string& out) {
  std::string_view v;
  if (!TextoBruto(v, out)) return false;
  if (v.data() != out.data()) out.assign(v);
  return true;
}

bool TJsonParser::TextoBruto(std::string_view& vista, std::string& buffer) {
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
  // From here the buffer collects the decoded text, starting with the part before the first
  // backslash; the view is set to it only at the closing quote.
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
      // The current character is neither quote nor backslash, so the search starts one further on
      // and each round copies at least one byte.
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
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. If no low
            // surrogate follows, the high one becomes U+FFFD and FIndex goes back, so that the
            // second escape is read again on its own.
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
      // Any other escaped character stands for itself, which covers the quote, the backslash and
      // the slash but also accepts unknown escapes: "\q" gives "q".
      default: out.push_back(e); break;
    }
  }
}

}  // namespace vx
