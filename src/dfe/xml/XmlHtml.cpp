/*
 * Escapes, decodes, repairs and cuts XML and HTML text by scanning strings, without building a
 * tree. The decoders walk the input once from left to right and append to a new string, so what a
 * reference produced is not read again. Names are looked up in fixed tables, while LerCodigo turns
 * digits into characters. The declaration routines lean on each other: XmlDeclaradoUTF8 decides
 * whether a text is converted, and ObterDeclaracaoXml finds the piece that removal and insertion
 * act on. ObterConteudoTag may call itself once more, with a prefixed name, when the plain name is
 * not found.
 */
#include "dfe/xml/XmlHtml.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace dfe {

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of accented letters have where char is signed.
std::string Minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// An empty de would match at every position, hence the early return. The search resumes after the
// inserted text, so a para that contains de cannot loop for ever; it also means that matches
// formed by a replacement are left for another call.
void TrocarTodos(std::string& s, std::string_view de, std::string_view para) {
  if (de.empty()) return;
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
}

// Zero, the surrogate range and anything beyond the last Unicode code point are refused, so
// callers never encode a character that has no UTF-8 form.
bool CodigoValido(unsigned long c) { return c > 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

// Reads digits of the given base; false for none, a foreign character or an
// impossible code point.
bool LerCodigo(std::string_view digitos, int base, char32_t& codigo) {
  // Eight hexadecimal digits fill exactly 32 bits, so v cannot overflow an unsigned long. Longer
  // runs are refused even when they are only padded with zeros.
  if (digitos.empty() || digitos.size() > 8) return false;
  unsigned long v = 0;
  for (char ch : digitos) {
    int d;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (base == 16 && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else if (base == 16 && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else return false;
    v = v * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
  }
  if (!CodigoValido(v)) return false;
  // codigo is written only on success; the callers pass an uninitialised variable and may read it
  // only after a true result.
  codigo = static_cast<char32_t>(v);
  return true;
}

// Keys are the text between "&" and ";" and are case-sensitive, since "aacute" and "Aacute" are
// different letters. Keys and values are views of string literals, which live as long as the
// program. Of the numeric references only "#39" and "#45" are here, so ConverterEntidadesXml
// leaves the others as written.
const std::unordered_map<std::string_view, std::string_view>& EntidadesXml() {
  static const std::unordered_map<std::string_view, std::string_view> t = {
      {"amp", "&"},      {"lt", "<"},       {"gt", ">"},       {"quot", "\""},    {"#39", "'"},
      {"#45", "-"},      {"aacute", "á"},   {"Aacute", "Á"},   {"acirc", "â"},    {"Acirc", "Â"},
      {"atilde", "ã"},   {"Atilde", "Ã"},   {"agrave", "à"},   {"Agrave", "À"},   {"eacute", "é"},
      {"Eacute", "É"},   {"ecirc", "ê"},    {"Ecirc", "Ê"},    {"iacute", "í"},   {"Iacute", "Í"},
      {"oacute", "ó"},   {"Oacute", "Ó"},   {"otilde", "õ"},   {"Otilde", "Õ"},   {"ocirc", "ô"},
      {"Ocirc", "Ô"},    {"uacute", "ú"},   {"Uacute", "Ú"},   {"uuml", "ü"},     {"Uuml", "Ü"},
      {"ccedil", "ç"},   {"Ccedil", "Ç"},   {"apos", "'"}};
  return t;
}

const std::unordered_map<std::string_view, std::string_view>& EntidadesHtml() {
  static const std::unordered_map<std::string_view, std::string_view> t = {
      {"nbsp", " "},   {"amp", "&"},    {"lt", "<"},     {"gt", ">"},     {"quot", "\""},  {"#39", "'"},
      {"cent", "¢"},   {"pound", "£"},  {"yen", "¥"},    {"euro", "€"},   {"copy", "©"},   {"reg", "®"},
      {"Agrave", "À"}, {"Aacute", "Á"}, {"Acirc", "Â"},  {"Atilde", "Ã"}, {"Auml", "Ä"},   {"Ccedil", "Ç"},
      {"Egrave", "È"}, {"Eacute", "É"}, {"Ecirc", "Ê"},  {"Euml", "Ë"},   {"Igrave", "Ì"}, {"Iacute", "Í"},
      {"Icirc", "Î"},  {"Iuml", "Ï"},   {"Ograve", "Ò"}, {"Oacute", "Ó"}, {"Ocirc", "Ô"},  {"Otilde", "Õ"},
      {"Ouml", "Ö"},   {"Ugrave", "Ù"}, {"Uacute", "Ú"}, {"Ucirc", "Û"},  {"Uuml", "Ü"},   {"agrave", "à"},
      {"aacute", "á"}, {"acirc", "â"},  {"atilde", "ã"}, {"auml", "ä"},   {"ccedil", "ç"}, {"egrave", "è"},
      {"eacute", "é"}, {"ecirc", "ê"},  {"euml", "ë"},   {"igrave", "ì"}, {"iacute", "í"}, {"icirc", "î"},
      {"iuml", "ï"},   {"ograve", "ò"}, {"oacute", "ó"}, {"ocirc", "ô"},  {"otilde", "õ"}, {"ouml", "ö"},
      {"ugrave", "ù"}, {"uacute", "ú"}, {"ucirc", "û"},  {"uuml", "ü"}};
  return t;
}

}  // namespace

std::string ConverterEntidadesXml(std::string_view texto, bool Decodificar, bool UTF8) {
  if (!Decodificar) {
    std::string r;
    r.reserve(texto.size());
    for (char c : texto) {
      switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += "&quot;"; break;
        case '\'': r += "&#39;"; break;
        default: r += c;
      }
    }
    return r;
  }
  // Text in the program is UTF-8 whatever the flag says; the flag only decides
  // how bytes that are not UTF-8 are read.
  const std::string fonte = UTF8 ? UTF8BrutoParaTexto(texto) : (utf8::Valido(texto) ? std::string(texto) : AnsiParaTexto(texto));
  // One scan, each reference replaced once: a text that was escaped twice comes
  // back escaped once, as it was given.
  const auto& tabela = EntidadesXml();
  std::string r;
  r.reserve(fonte.size());
  for (size_t i = 0; i < fonte.size();) {
    if (fonte[i] == '&') {
      size_t fim = fonte.find(';', i + 1);
      // The distance counts the "&", so names of up to eight characters are looked up; "&aacute;"
      // gives 7. This keeps a loose "&" from being paired with a far-off ";".
      if (fim != std::string::npos && fim - i <= 9) {
        auto it = tabela.find(std::string_view(fonte).substr(i + 1, fim - i - 1));
        if (it != tabela.end()) {
          r += it->second;
          i = fim + 1;
          continue;
        }
      }
    }
    // An "&" that starts no known reference is copied alone and the scan goes on right behind it.
    // In "a & b &lt;" the first "&" yields the unknown name " b &lt" and stays, and the second is
    // still decoded to "<".
    r += fonte[i++];
  }
  return r;
}

std::string PrepararTextoXml(bool RetirarEspacos, std::string_view texto, bool RetirarAcentos,
                             bool TrocarQuebraLinha, std::string_view QuebraLinha) {
  std::string r = RetirarAcentos ? RemoverAcentos(texto) : std::string(texto);
  // Escaping comes before the line breaks are replaced, so this routine does not escape
  // QuebraLinha; the caller must pass it in the form the XML needs.
  r = ConverterEntidadesXml(r, false);
  // One pass of TrocarTodos only halves a run: four blanks become two, and the next pass makes
  // them one. Only the space character counts here, not tabs.
  if (RetirarEspacos)
    while (r.find("  ") != std::string::npos) TrocarTodos(r, "  ", " ");
  if (TrocarQuebraLinha) r = NormalizarQuebrasDeLinha(r, QuebraLinha);
  return utf8::Aparar(r);
}

std::string RemoverCaracteresInvalidosXml(std::string_view texto, size_t* removidos) {
  // Only a control character or a lead byte 0xED / 0xEF can start what is removed.
  bool limpo = true;
  // This first pass lets the usual text, with nothing to remove, be copied whole. A suspicious
  // byte only sends the text to the slower loop, which decides whether anything really goes.
  for (size_t i = 0; limpo && i < texto.size(); ++i) {
    const auto b = static_cast<unsigned char>(texto[i]);
    limpo = (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') && b != 0xED && b != 0xEF;
  }
  if (limpo) {
    if (removidos != nullptr) *removidos = 0;
    return std::string(texto);
  }
  std::string r;
  r.reserve(texto.size());
  size_t n = 0;
  for (size_t i = 0; i < texto.size();) {
    const auto b = static_cast<unsigned char>(texto[i]);
    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') {
      ++n;
      ++i;
      continue;
    }
    // A sequence cut short by the end of the text is copied as it is. Nearby valid characters stay
    // too: ED 9F BF (U+D7FF) has a second byte below A0, and the byte-order mark EF BB BF has a
    // second byte other than BF.
    if (i + 2 < texto.size()) {
      const auto b1 = static_cast<unsigned char>(texto[i + 1]);
      const auto b2 = static_cast<unsigned char>(texto[i + 2]);
      const bool continuacao = (b2 & 0xC0) == 0x80;
      // ED A0..BF xx: U+D800..U+DFFF; EF BF BE / EF BF BF: U+FFFE, U+FFFF.
      if (continuacao && ((b == 0xED && b1 >= 0xA0 && b1 <= 0xBF) || (b == 0xEF && b1 == 0xBF && b2 >= 0xBE))) {
        // The count is of characters, so three dropped bytes add one.
        ++n;
        i += 3;
        continue;
      }
    }
    r += texto[i++];
  }
  if (removidos != nullptr) *removidos = n;
  return r;
}

bool XmlDeclaradoUTF8(std::string_view texto) {
  const std::string inicio = Minusculas(TextoAEsquerda(texto, 50));
  const size_t enc = inicio.find("encoding");
  const size_t utf = inicio.find("utf-8");
  // The test rests on the two words and their order, in either letter case; the declaration itself
  // is not parsed.
  return enc != std::string::npos && utf != std::string::npos && enc < utf;
}

std::string RemoverBOMUTF8(std::string_view texto) {
  if (texto.size() > 2 && texto.substr(0, 3) == "\xEF\xBB\xBF") return std::string(texto.substr(3));
  return std::string(texto);
}

// A text declared as UTF-8 returns before its bytes are looked at. In the other case the old
// declaration goes first, so that the result does not carry two; a text that had none simply gains
// one.
std::string ConverterXmlParaUTF8(std::string_view texto) {
  if (XmlDeclaradoUTF8(texto)) return std::string(texto);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + UTF8BrutoParaTexto(RemoverDeclaracaoXml(texto, false));
}

// Any "<?" counts, whatever name follows it, so another processing instruction that comes first is
// what the removal and insertion routines see as the declaration.
std::string ObterDeclaracaoXml(std::string_view texto) {
  const size_t a = texto.find("<?");
  if (a == std::string_view::npos) return {};
  const size_t b = texto.find("?>", a);
  if (b == std::string_view::npos) return {};
  return std::string(texto.substr(a, b + 2 - a));
}

std::string RemoverDeclaracaoXml(std::string_view texto, bool Todas) {
  const std::string decl = ObterDeclaracaoXml(texto);
  std::string r(texto);
  if (decl.empty()) return r;
  if (Todas) {
    // Only exact repeats of the first declaration go; one written differently, even by a single
    // blank, stays.
    TrocarTodos(r, decl, "");
  } else {
    // The find cannot fail, because decl was cut from this same text.
    r.erase(r.find(decl), decl.size());
  }
  return r;
}

std::string InserirDeclaracaoXml(std::string_view texto, std::string_view Declaracao) {
  // The minimum of four characters keeps out "<?>", where a single "?" would serve both the
  // opening and the closing mark.
  const bool formaDeclaracao = Declaracao.size() >= 4 && Declaracao.substr(0, 2) == "<?" &&
                               Declaracao.substr(Declaracao.size() - 2) == "?>";
  if (formaDeclaracao && ObterDeclaracaoXml(texto).empty()) return std::string(Declaracao) + std::string(texto);
  return std::string(texto);
}

// The declaration is dropped because it would no longer describe the decoded text; a text without
// the UTF-8 declaration comes back unchanged, declaration included.
std::string DecodificarXmlUTF8(std::string_view texto) {
  if (!XmlDeclaradoUTF8(texto)) return std::string(texto);
  return RemoverDeclaracaoXml(UTF8BrutoParaTexto(texto), false);
}

std::string ObterConteudoTag(std::string_view texto, std::string_view Tag, bool ComTags, bool TentarNamespace,
                             bool IgnorarCaixa) {
  // Only ASCII letters change case, so positions in the copies are positions
  // in the text.
  const std::string busca = IgnorarCaixa ? MaiusculasAscii(texto) : std::string(texto);
  const std::string tag = IgnorarCaixa ? MaiusculasAscii(Tag) : std::string(Tag);
  const std::string abre = "<" + tag;
  size_t inicio = std::string::npos;
  // Only a blank or ">" may end the name, so a search for "det" passes over "<detalhe>" and tries
  // the next match.
  for (size_t p = busca.find(abre); p != std::string::npos; p = busca.find(abre, p + 1)) {
    const size_t depois = p + abre.size();
    if (depois < busca.size() && (busca[depois] == ' ' || busca[depois] == '>')) {
      inicio = p;
      break;
    }
  }
  // Both a missing element and an empty one give "", so achou tells them apart: only a missing one
  // leads to the retry with a prefix.
  bool achou = false;
  std::string r;
  if (inicio != std::string::npos) {
    if (ComTags) {
      const size_t barra = busca.find("/" + tag);
      const size_t fecha = barra == std::string::npos ? std::string::npos : busca.find('>', barra);
      if (fecha != std::string::npos && fecha >= inicio) {
        r = std::string(texto.substr(inicio, fecha + 1 - inicio));
        achou = true;
      } else {
        achou = true;  // a start without end gives the empty text
      }
    } else {
      const size_t gt = busca.find('>', inicio);
      const size_t fim = busca.find("/" + tag + ">");
      if (gt != std::string::npos && fim != std::string::npos) {
        achou = true;
        // fim is the position of the slash, so fim - 1 is the "<" of the end tag. In "<a>xy</a>"
        // gt is 2 and fim is 6, which takes two characters from position 3. The comparison also
        // keeps the unsigned length from wrapping when the end tag found lies before gt.
        if (fim >= 1 && fim - 1 > gt) r = std::string(texto.substr(gt + 1, fim - 1 - gt - 1));
      }
    }
  }
  // The prefix is what stands between the nearest "<" and the colon: in "<nfe:emit>" with Tag
  // "emit" the colon is at 4 and the "<" at 0, which gives "nfe". The second call searches for
  // "nfe:emit" with TentarNamespace false, so the recursion stops there.
  if (!achou && TentarNamespace) {
    const size_t dois = texto.find(":" + std::string(Tag));
    if (dois == std::string_view::npos || dois == 0) return {};
    const size_t lt = texto.rfind('<', dois);
    if (lt == std::string_view::npos) return {};
    const std::string prefixo(texto.substr(lt + 1, dois - lt - 1));
    return ObterConteudoTag(texto, prefixo + ":" + std::string(Tag), ComTags, false, IgnorarCaixa);
  }
  return r;
}

std::string ObterConteudoPrimeiraTag(std::string_view texto, const std::vector<std::string>& Tags, bool ComTags,
                                     bool TentarNamespace, bool IgnorarCaixa) {
  // The order of Tags sets the priority, not the order of the elements in the text. An element
  // that is present but blank does not end the search.
  for (const std::string& t : Tags) {
    std::string r = utf8::Aparar(ObterConteudoTag(texto, t, ComTags, TentarNamespace, IgnorarCaixa));
    if (!r.empty()) return r;
  }
  return {};
}

std::string RemoverTags(std::string_view texto) {
  std::string r(texto);
  size_t p = 0;
  while ((p = r.find('<', p)) != std::string::npos) {
    size_t gt = r.find('>', p);
    if (gt == std::string::npos) break;
    // The "<" nearest to the ">" is taken as the start of the tag, so a loose "<" survives: "a < b
    // <i>c</i>" becomes "a < b c". After the erase the following text has moved to p, so the
    // search goes on from there without a step.
    const size_t outro = r.rfind('<', gt);
    if (outro != std::string::npos && outro > p) p = outro;
    r.erase(p, gt + 1 - p);
  }
  return r;
}

std::string DecodificarTextoXml(std::string_view texto) {
  std::string r(texto);
  const size_t cdata = r.find("<![CDATA[");
  if (cdata != std::string::npos) {
    // Nine is the length of the opening marker. The content returns without decoding because
    // references inside a CDATA section are literal text.
    r.erase(cdata, 9);
    const size_t fim = r.find("]]>");
    if (fim != std::string::npos) r.erase(fim, 3);
    return utf8::Aparar(r);
  }
  static const std::pair<std::string_view, std::string_view> basicas[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"#39", "'"}};
  std::string s;
  s.reserve(r.size());
  for (size_t i = 0; i < r.size();) {
    if (r[i] == '&') {
      // Without a ";" the digits run to the end of the text. Digits that LerCodigo refuses come
      // out as bare text, without the marks around them.
      if (r.compare(i, 3, "&#x") == 0) {
        size_t fim = r.find(';', i + 3);
        const size_t ate = fim == std::string::npos ? r.size() : fim;
        const std::string digitos = r.substr(i + 3, ate - i - 3);
        char32_t c;
        s += LerCodigo(digitos, 16, c) ? utf8::Codificar(c) : digitos;
        i = fim == std::string::npos ? r.size() : fim + 1;
        continue;
      }
      bool trocou = false;
      for (const auto& [nome, valor] : basicas) {
        // The ";" is required, so "&ampx" stays as written, and the length is checked before that
        // character is read. An "&" at the very end is allowed, since compare accepts a start
        // equal to the size.
        if (r.compare(i + 1, nome.size(), nome) == 0 && i + 1 + nome.size() < r.size() && r[i + 1 + nome.size()] == ';') {
          s += valor;
          i += nome.size() + 2;
          trocou = true;
          break;
        }
      }
      if (trocou) continue;
    }
    s += r[i++];
  }
  return utf8::Aparar(s);
}

std::string DecodificarEntidadesHtml(std::string_view texto) {
  const auto& tabela = EntidadesHtml();
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size();) {
    if (texto[i] != '&') {
      r += texto[i++];
      continue;
    }
    const size_t fim = texto.find(';', i + 1);
    if (fim == std::string_view::npos) {
      r += texto[i++];
      continue;
    }
    const std::string_view nome = texto.substr(i + 1, fim - i - 1);
    const std::string_view referencia = texto.substr(i, fim + 1 - i);
    char32_t c;
    // Hexadecimal must be tested before decimal, as both begin with "#". "&#xE9;" and "&#233;"
    // both give "é"; a reference with no digits or an impossible code is put back as written.
    if (nome.size() > 1 && nome[0] == '#' && (nome[1] == 'x' || nome[1] == 'X')) {
      r += LerCodigo(nome.substr(2), 16, c) ? utf8::Codificar(c) : std::string(referencia);
    } else if (!nome.empty() && nome[0] == '#') {
      r += LerCodigo(nome.substr(1), 10, c) ? utf8::Codificar(c) : std::string(referencia);
    } else {
      auto it = tabela.find(nome);
      r += it != tabela.end() ? std::string(it->second) : std::string(referencia);
    }
    i = fim + 1;
  }
  return r;
}

std::string CodificarURL(std::string_view texto) {
  static const char* hexa = "0123456789ABCDEF";
  std::string r;
  // Digits are taken from the lowest up and put in front. The do-while gives zero a digit, and the
  // padding turns 9 into "%09".
  auto escrever = [&](unsigned v) {
    std::string h;
    do {
      h.insert(h.begin(), hexa[v & 0xF]);
      v >>= 4;
    } while (v != 0);
    while (h.size() < 2) h.insert(h.begin(), '0');
    r += "%" + h;
  };
  for (char32_t c : utf8::Decodificar(texto)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else if (c > 0xFFFF) {
      // Beyond 16 bits a character is the pair of codes that stands for it.
      const unsigned v = static_cast<unsigned>(c) - 0x10000;
      escrever(0xD800 + (v >> 10));
      escrever(0xDC00 + (v & 0x3FF));
    } else {
      escrever(static_cast<unsigned>(c));
    }
  }
  return r;
}

// Takes exactly two hexadecimal digits after "%" and reads them as a code point, not as a UTF-8
// byte, so "%E9" gives "é". "%00", a "%" without two digits behind it and "+" are copied as they
// stand.
std::string DecodificarURL(std::string_view texto) {
  std::string r;
  for (size_t i = 0; i < texto.size();) {
    char32_t c;
    if (texto[i] == '%' && i + 2 < texto.size() &&
        LerCodigo(texto.substr(i + 1, 2), 16, c)) {
      r += utf8::Codificar(c);
      i += 3;
    } else {
      r += texto[i++];
    }
  }
  return r;
}

}  // namespace dfe
