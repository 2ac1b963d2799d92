#include "platform/xml/VarreduraXml.h"

#include <cstdint>
#include <vector>

namespace platform::xml {

namespace {

enum class Forma { Bytes, Utf16LE, Utf16BE };

// The text as libxml2 decodes it, one code unit at a time: a byte (UTF-8 and
// the single-byte encodings, where every character of the markup is the ASCII
// byte) or a 16-bit unit of UTF-16.
class Unidades {
 public:
  Unidades(std::string_view bytes, Forma forma)
      : b_(bytes), forma_(forma), n_(forma == Forma::Bytes ? bytes.size() : bytes.size() / 2) {}
  [[nodiscard]] std::size_t Tamanho() const { return n_; }
  [[nodiscard]] Forma FormaDe() const { return forma_; }
  // The unit at i; 0 past the end.
  [[nodiscard]] char32_t operator[](std::size_t i) const {
    if (i >= n_) return 0;
    if (forma_ == Forma::Bytes) return static_cast<unsigned char>(b_[i]);
    const auto x = static_cast<char32_t>(static_cast<unsigned char>(b_[2 * i]));
    const auto y = static_cast<char32_t>(static_cast<unsigned char>(b_[2 * i + 1]));
    return forma_ == Forma::Utf16LE ? (x | (y << 8)) : ((x << 8) | y);
  }

 private:
  std::string_view b_;
  Forma forma_;
  std::size_t n_;
};

bool Branco(char32_t c) { return c == 0x20 || c == 0x9 || c == 0xA || c == 0xD; }

bool Aspas(char32_t c) { return c == '"' || c == '\''; }

// libxml2 reads a comment, CDATA section or processing instruction of more
// than this many bytes (in UTF-8) as an error and goes on from inside it.
constexpr std::size_t kMaximoTrecho = 10000000;

// Encoding names whose every ASCII byte is that ASCII character, as libxml2
// (through iconv) reads them; "UTF-16" in a text of single bytes makes
// libxml2 refuse the document without changing how it reads it.
bool MantemAscii(const std::string& nome) {
  auto numero = [](std::string_view s, int de, int ate) {
    if (s.empty() || s.size() > 2 || s.front() == '0') return false;
    int v = 0;
    for (const char c : s) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    return v >= de && v <= ate;
  };
  for (const char* exato : {"UTF-8", "UTF8", "UTF-16", "UTF16", "US-ASCII", "ASCII", "ISO-LATIN-1"})
    if (nome == exato) return true;
  for (const char* prefixo : {"ISO-8859-", "ISO_8859-", "ISO8859-"}) {
    const std::string_view p(prefixo);
    if (nome.rfind(p, 0) == 0) {
      const std::string_view resto = std::string_view(nome).substr(p.size());
      return numero(resto, 1, 16) && resto != "12";
    }
  }
  if (nome.rfind("LATIN", 0) == 0) return numero(std::string_view(nome).substr(5), 1, 10);
  for (const char* prefixo : {"WINDOWS-125", "CP125"}) {
    const std::string_view p(prefixo);
    if (nome.rfind(p, 0) == 0) return nome.size() == p.size() + 1 && nome.back() >= '0' && nome.back() <= '8';
  }
  return false;
}

class Varredor {
 public:
  Varredor(const Unidades& u, std::size_t inicio, const VarreduraXml::Limites& limites)
      : u_(u), n_(u.Tamanho()), i_(inicio), limites_(limites) {}

  [[nodiscard]] std::optional<VarreduraXml::Recusa> Percorrer() {
    if (Em(i_, "<?xml") && Branco(u_[i_ + 5])) Declaracao();
    while (i_ < n_) {
      if (u_[i_] != '<') {
        Avancar();
        continue;
      }
      if (!cauteloso_) {
        if (Em(i_, "<!--")) {
          Trecho(4, "-->", true);
          continue;
        }
        if (Em(i_, "<![CDATA[")) {
          Trecho(9, "]]>", false);
          continue;
        }
        if (Em(i_, "</")) {
          Fim();
          continue;
        }
        if (Em(i_, "<?")) {
          // libxml2 reads a processing instruction only after a name; without
          // one it goes on from "<?" as text.
          const char32_t c = u_[i_ + 2];
          if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':') {
            Trecho(2, "?>", false);
            continue;
          }
          cauteloso_ = true;
        }
        // A DTD (refused on reading), or markup libxml2 refuses.
        if (Em(i_, "<!")) cauteloso_ = true;
      }
      if (auto recusa = Marca()) return recusa;
    }
    return std::nullopt;
  }

 private:
  [[nodiscard]] bool Em(std::size_t p, std::string_view s) const {
    if (p + s.size() > n_) return false;
    for (std::size_t k = 0; k < s.size(); ++k)
      if (u_[p + k] != static_cast<unsigned char>(s[k])) return false;
    return true;
  }

  void Avancar() {
    if (u_[i_] == '\n') ++linha_;
    ++i_;
  }

  // Whether the unit at p is not a character of XML (where libxml2 ends a
  // comment, section or instruction early and reads on from there).
  [[nodiscard]] bool NaoCaractere(std::size_t p) const {
    const char32_t c = u_[p];
    if (c < 0x20) return c != 0x9 && c != 0xA && c != 0xD;
    if (u_.FormaDe() == Forma::Bytes) {
      const char32_t d = u_[p + 1];
      if (c == 0xEF) return d == 0xBF && (u_[p + 2] == 0xBE || u_[p + 2] == 0xBF);  // U+FFFE, U+FFFF
      if (c == 0xED) return d >= 0xA0 && d <= 0xBF;                               // surrogates
      if (c == 0xF4) return d >= 0x90;                                              // past U+10FFFF
      return c >= 0xF5 && c <= 0xF7;
    }
    if (c == 0xFFFE || c == 0xFFFF) return true;
    if (c >= 0xD800 && c <= 0xDBFF) {
      const char32_t d = u_[p + 1];
      return !(d >= 0xDC00 && d <= 0xDFFF);
    }
    // A low surrogate right after a high one was passed with it.
    return c >= 0xDC00 && c <= 0xDFFF;
  }

  // What a unit costs in libxml2's UTF-8 copy, never less.
  [[nodiscard]] std::size_t Bytes(std::size_t p) const {
    if (u_.FormaDe() != Forma::Bytes) return 3;
    return u_[p] >= 0x80 ? 2 : 1;
  }

  // The XML declaration: libxml2 ends it at its first ">", whatever stands
  // before it.
  void Declaracao() {
    const std::size_t conteudo = i_;
    const int linha = linha_;
    while (i_ < n_ && u_[i_] != '>') {
      if (NaoCaractere(i_)) return Desconfiar(conteudo, linha);
      Avancar();
    }
    if (i_ < n_) ++i_;
  }

  // A comment, CDATA section or processing instruction from the marker to
  // its end (to the end of the text when it has none, as libxml2 reads it).
  // A fault inside, after which libxml2 reads on from a place of its own,
  // makes the rest of the text be read again with every "<" a tag.
  void Trecho(std::size_t abertura, std::string_view fim, bool comentario) {
    for (std::size_t k = 0; k < abertura; ++k) Avancar();
    const std::size_t conteudo = i_;
    const int linha = linha_;
    std::size_t bytes = 0;
    while (i_ < n_) {
      if (Em(i_, fim)) {
        for (std::size_t k = 0; k < fim.size(); ++k) Avancar();
        return;
      }
      // "--" inside a comment: libxml2 may end it elsewhere.
      if (comentario && u_[i_] == '-' && u_[i_ + 1] == '-') return Desconfiar(conteudo, linha);
      bytes += Bytes(i_);
      if (NaoCaractere(i_) || bytes > kMaximoTrecho) return Desconfiar(conteudo, linha);
      Avancar();
    }
  }

  void Desconfiar(std::size_t desde, int linha) {
    cauteloso_ = true;
    i_ = desde;
    linha_ = linha;
  }

  // An end tag: to its ">", never past a "<" (where libxml2 reads on).
  void Fim() {
    Avancar();
    Avancar();
    while (i_ < n_ && u_[i_] != '>' && u_[i_] != '<') Avancar();
    if (i_ < n_ && u_[i_] == '>') {
      ++i_;
      if (!cauteloso_ && !pilha_.empty()) {
        emVigor_ -= pilha_.back();
        pilha_.pop_back();
      }
    }
  }

  // A start tag (or, once wary, whatever follows a "<"): every "=" followed
  // by a quoted value is an attribute, a name beginning with "xmlns" a
  // namespace declaration. The walk never passes a "<", where libxml2 stops a
  // tag or a value, so no tag libxml2 reads is missed whatever it makes of
  // this one; it counts at least the attributes libxml2 keeps.
  [[nodiscard]] std::optional<VarreduraXml::Recusa> Marca() {
    const int linha = linha_;
    Avancar();
    std::size_t atributos = 0;
    std::size_t declaracoes = 0;
    std::size_t nome = i_;  // where the last word before a "=" began
    bool palavra = false;
    bool fechada = false;
    bool vazia = false;
    while (i_ < n_) {
      const char32_t c = u_[i_];
      if (c == '<') break;
      if (c == '>') {
        ++i_;
        fechada = true;
        break;
      }
      if (c == '/' && u_[i_ + 1] == '>') {
        i_ += 2;
        fechada = vazia = true;
        break;
      }
      if (c == '=') {
        const std::size_t antes = nome;
        const bool comNome = palavra;
        Avancar();
        while (i_ < n_ && Branco(u_[i_])) Avancar();
        palavra = false;
        const char32_t aspas = u_[i_];
        if (i_ >= n_ || !Aspas(aspas)) continue;
        Avancar();
        while (i_ < n_ && u_[i_] != aspas && u_[i_] != '<') Avancar();
        if (i_ >= n_ || u_[i_] == '<') break;
        Avancar();
        ++atributos;
        if (comNome && Em(antes, "xmlns")) ++declaracoes;
        if (atributos > limites_.atributos)
          return Recusar(linha, "Elemento com mais de " + std::to_string(limites_.atributos) +
                                   " atributos não é aceito");
        continue;
      }
      if (Branco(c)) {
        palavra = false;
      } else if (!palavra) {
        palavra = true;
        nome = i_;
      }
      Avancar();
    }
    if (emVigor_ + declaracoes > limites_.namespaces)
      return Recusar(linha, "Elemento com mais de " + std::to_string(limites_.namespaces) +
                               " declarações de namespace em vigor não é aceito");
    // An element left open keeps its declarations in force; once wary they
    // never leave, as it is no longer known which end tag libxml2 takes
    // for whose.
    if (fechada && !vazia) {
      if (!cauteloso_) pilha_.push_back(declaracoes);
      emVigor_ += declaracoes;
    }
    return std::nullopt;
  }

  [[nodiscard]] static VarreduraXml::Recusa Recusar(int linha, const std::string& motivo) {
    return {motivo + " (linha " + std::to_string(linha) + ")", linha};
  }

  const Unidades& u_;
  std::size_t n_;
  std::size_t i_;
  VarreduraXml::Limites limites_;
  int linha_ = 1;
  bool cauteloso_ = false;
  std::vector<std::size_t> pilha_;  // declarations of each open element
  std::size_t emVigor_ = 0;
};

// The encoding libxml2 will read the text in, as it finds it (first bytes,
// byte-order mark, then the declaration), and where the text begins.
struct Codificacao {
  Forma forma = Forma::Bytes;
  std::size_t inicio = 0;   // in units, past a byte-order mark
  std::string recusada;     // the name of an encoding this pass cannot follow
};

Codificacao Detectar(std::string_view b) {
  auto byte = [&](std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0x100u; };
  Codificacao c;
  if (b.size() >= 4) {
    const unsigned x0 = byte(0), x1 = byte(1), x2 = byte(2), x3 = byte(3);
    if ((x0 == 0 && x1 == 0 && x2 == 0 && x3 == 0x3C) || (x0 == 0x3C && x1 == 0 && x2 == 0 && x3 == 0) ||
        (x0 == 0 && x1 == 0 && x2 == 0x3C && x3 == 0) || (x0 == 0 && x1 == 0x3C && x2 == 0 && x3 == 0)) {
      c.recusada = "UCS-4";
      return c;
    }
    if (x0 == 0x4C && x1 == 0x6F && x2 == 0xA7 && x3 == 0x94) {
      c.recusada = "EBCDIC";
      return c;
    }
    if (x0 == 0x3C && x1 == 0 && x2 == 0x3F && x3 == 0) c.forma = Forma::Utf16LE;
    else if (x0 == 0 && x1 == 0x3C && x2 == 0 && x3 == 0x3F) c.forma = Forma::Utf16BE;
    else if (x0 == 0xEF && x1 == 0xBB && x2 == 0xBF) c.inicio = 3;
    else if (x0 == 0xFE && x1 == 0xFF) c.forma = Forma::Utf16BE, c.inicio = 1;
    else if (x0 == 0xFF && x1 == 0xFE) c.forma = Forma::Utf16LE, c.inicio = 1;
  }
  // The declared name: the first encoding="..." of the declaration, which
  // ends at its first ">".
  const Unidades u(b, c.forma);
  auto em = [&](std::size_t p, std::string_view s) {
    for (std::size_t k = 0; k < s.size(); ++k)
      if (u[p + k] != static_cast<unsigned char>(s[k])) return false;
    return p + s.size() <= u.Tamanho();
  };
  const std::size_t p0 = c.inicio;
  if (!em(p0, "<?xml") || !Branco(u[p0 + 5])) return c;
  std::size_t fim = p0 + 5;
  while (fim < u.Tamanho() && u[fim] != '>') ++fim;
  std::string nome;
  bool achado = false;
  for (std::size_t p = p0 + 5; p + 8 <= fim && !achado; ++p) {
    if (!em(p, "encoding")) continue;
    std::size_t q = p + 8;
    while (q < fim && Branco(u[q])) ++q;
    if (q >= fim || u[q] != '=') continue;
    ++q;
    while (q < fim && Branco(u[q])) ++q;
    if (q >= fim || !Aspas(u[q])) continue;
    const char32_t aspas = u[q++];
    std::string lido;
    while (q < fim && u[q] != aspas) {
      const char32_t ch = u[q++];
      if (lido.size() < 64) lido += ch < 0x80 ? static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch) : '?';
    }
    if (q >= fim) continue;
    nome = lido;
    achado = true;
  }
  if (!achado) return c;
  if (c.forma == Forma::Bytes) {
    if (!MantemAscii(nome)) c.recusada = nome;
    return c;
  }
  // In UTF-16 libxml2 keeps its reading for these names and changes it, in
  // the middle of the text, for any other.
  const bool mantem = nome == "UTF-16" || nome == "UTF16" || nome == "UTF-8" || nome == "UTF8" ||
                      (nome == "UTF-16LE" && c.forma == Forma::Utf16LE) ||
                      (nome == "UTF-16BE" && c.forma == Forma::Utf16BE);
  if (!mantem) c.recusada = nome;
  return c;
}

}  // namespace

std::optional<VarreduraXml::Recusa> VarreduraXml::Verificar(std::string_view bytes, const Limites& limites) {
  const Codificacao c = Detectar(bytes);
  if (!c.recusada.empty()) return Recusa{"Documento na codificação " + c.recusada + " não é aceito (linha 1)", 1};
  const Unidades u(bytes, c.forma);
  return Varredor(u, c.inicio, limites).Percorrer();
}

}  // namespace platform::xml
