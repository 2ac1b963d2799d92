/*
 * Converts, pads, searches, tests and filters UTF-8 text. Routines that count or classify
 * characters decode to code points, work on those and encode the result again, so an accented
 * letter counts as one. Searches that return no position, such as cutting out or removing a piece,
 * work directly on the bytes. The conversions to and from the ANSI code page go character by
 * character through the utf8 functions.
 */
#include "dfe/util/Texto.h"

#include "dfe/util/Utf8.h"

namespace dfe {

using utf8::Codificar;
using utf8::Decodificar;

namespace {

// 1-based position of the first occurrence at or after 'de' (0-based index), 0 when none.
std::size_t Achar(const std::u32string& s, const std::u32string& p, std::size_t de = 0) {
  // Without this an empty pattern would match at every position, and ContarOcorrencias would count
  // the text's size plus one.
  if (p.empty()) return 0;
  auto i = s.find(p, de);
  return i == std::u32string::npos ? 0 : i + 1;
}

}  // namespace

std::string TextoSemConversao(std::string_view s) { return std::string(s); }

std::string TextoParaUTF8Bruto(std::string_view s) { return std::string(s); }

std::string UTF8BrutoParaTexto(std::string_view bytes) {
  if (!bytes.empty() && utf8::Valido(bytes)) return std::string(bytes);
  return AnsiParaTexto(bytes);
}

// The flag is no guarantee of UTF-8: bytes that fail the validity test are still read by the ANSI
// code page.
std::string BytesParaTexto(std::string_view bytes, bool utf8) {
  return utf8 ? UTF8BrutoParaTexto(bytes) : AnsiParaTexto(bytes);
}

std::string TextoParaAnsi(std::string_view s) {
  // ASCII is the same in both: most field texts are, and need no decoding.
  bool ascii = true;
  for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(s);
  std::string r;
  // Each character gives exactly one byte, so the result's size is the number of characters.
  for (char32_t c : Decodificar(s)) r.push_back(static_cast<char>(utf8::ParaAnsi(c)));
  return r;
}

std::string AnsiParaTexto(std::string_view bytes) {
  std::string r;
  for (char b : bytes) r += Codificar(utf8::DeAnsi(static_cast<unsigned char>(b)));
  return r;
}

std::string UTF8BrutoParaAnsi(std::string_view bytes) { return TextoParaAnsi(UTF8BrutoParaTexto(bytes)); }

// The round trip leaves the text as the ANSI code page can hold it.
std::string TextoPelaPaginaAnsi(std::string_view s) { return AnsiParaTexto(TextoParaAnsi(s)); }

char CaractereAnsi(unsigned char codigo) { return static_cast<char>(codigo); }

int TamanhoTexto(std::string_view s) { return static_cast<int>(utf8::Contar(s)); }

std::string TextoAEsquerda(std::string_view s, int n) {
  if (n < 0) n = 0;
  // A character takes at most four bytes, and whether the bytes at a position
  // form one depends on those four only: the first n characters come out of the
  // first 4n + 4 bytes exactly as out of the whole text, which need not be read.
  const std::size_t bytes = 4 * static_cast<std::size_t>(n) + 4;
  auto t = Decodificar(s.size() > bytes ? s.substr(0, bytes) : s);
  if (t.size() > static_cast<std::size_t>(n)) t.resize(n);
  return Codificar(t);
}

// The resize both pads and cuts, so the result has exactly largura characters: "abc" gives "abc  "
// at 5 and "ab" at 2.
std::string CompletarDireita(std::string_view s, int largura, char32_t preenchimento) {
  auto t = Decodificar(s);
  if (largura < 0) largura = 0;
  t.resize(largura, preenchimento);
  return Codificar(t);
}

std::string CompletarEsquerda(std::string_view s, int largura, char32_t preenchimento) {
  auto t = Decodificar(s);
  if (largura < 0) largura = 0;
  const auto w = static_cast<std::size_t>(largura);
  if (t.size() >= w) return Codificar(t.substr(0, w));  // the cut keeps the start
  return Codificar(std::u32string(w - t.size(), preenchimento) + t);
}

std::string ZerosAEsquerda(std::string_view s, int largura) {
  return CompletarEsquerda(utf8::Aparar(s), largura, U'0');
}

// The width must hold the whole number, because the cut drops the last digits: 12345 at width 3
// gives "123".
std::string InteiroParaTextoComZeros(std::int64_t valor, int largura) {
  return ZerosAEsquerda(std::to_string(valor), largura);
}

// The last character is kept even when it is a zero, so "000" gives "0"; an empty text stays
// empty.
std::string RemoverZerosAEsquerda(std::string_view s) {
  std::size_t i = 0;
  while (i + 1 < s.size() && s[i] == '0') ++i;
  return std::string(s.substr(i));
}

std::string Espacos(int n) { return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string(); }

// Only runs of the blank itself are joined; tabs and line breaks inside the text stay.
std::string RemoverEspacosDuplos(std::string_view s) {
  std::string t = utf8::Aparar(s), r;
  for (char c : t)
    if (!(c == ' ' && !r.empty() && r.back() == ' ')) r.push_back(c);
  return r;
}

// Trimming serves the test alone: a text that is not blank comes back with its outer blanks.
std::string SeVazioEntao(std::string_view s, std::string_view padrao, bool aparar) {
  const bool vazio = aparar ? utf8::Aparar(s).empty() : s.empty();
  return std::string(vazio ? padrao : s);
}

std::string ExtrairTextoEntre(std::string_view s, std::string_view inicio, std::string_view fim,
                              bool incluirMarcadores) {
  if (inicio.empty() || fim.empty()) return {};
  const auto a = s.find(inicio);
  if (a == std::string_view::npos) return {};
  // The closing marker is sought after the opening one, so both may be the same: "|a|" between "|"
  // and "|" gives "a".
  const auto depois = a + inicio.size();
  const auto b = s.find(fim, depois);
  if (b == std::string_view::npos) return {};
  if (incluirMarcadores) return std::string(s.substr(a, b + fim.size() - a));
  return std::string(s.substr(depois, b - depois));
}

// Decoding makes the result a character position: "a" in "banana" gives 6.
int PosicaoUltima(std::string_view padrao, std::string_view s) {
  const auto t = Decodificar(s), p = Decodificar(padrao);
  if (p.empty() || p.size() > t.size()) return 0;
  const auto i = t.rfind(p);
  return i == std::u32string::npos ? 0 : static_cast<int>(i) + 1;
}

int ContarOcorrencias(std::string_view s, std::string_view padrao) {
  const auto t = Decodificar(s), p = Decodificar(padrao);
  int n = 0;
  // The 1-based position of a match is the 0-based index of the character after its start, so
  // overlapping matches count: "aa" occurs twice in "aaa".
  for (std::size_t i = Achar(t, p); i != 0; i = Achar(t, p, i)) ++n;  // resumes at the match's next character
  return n;
}

std::string RemoverOcorrencias(std::string_view padrao, std::string_view s) {
  // An empty pattern would be found at the same place forever.
  if (padrao.empty()) return std::string(s);
  std::string r(s);
  // The search goes on from the place of the removal and does not look back, so a pattern formed
  // by joining the two sides can remain: removing "ab" from "aabb" leaves "ab".
  for (auto i = r.find(padrao); i != std::string::npos; i = r.find(padrao, i)) r.erase(i, padrao.size());
  return r;
}

bool TextoNaLista(std::string_view s, const std::vector<std::string>& lista) {
  for (const auto& item : lista)
    if (item == s) return true;
  return false;
}

bool IniciaComItemDaLista(std::string_view s, std::string_view lista) {
  // The bar in front marks the start of the text: for a text without bars, "|A" is found in "|ABC"
  // but not in "|BAC".
  const std::string alvo = "|" + std::string(s);
  std::size_t i = lista.find('|');
  while (i != std::string_view::npos) {
    const auto j = lista.find('|', i + 1);
    if (j == std::string_view::npos) break;  // a last item without its closing bar is not tested
    const auto item = lista.substr(i + 1, j - i - 1);
    if (!item.empty() && alvo.find("|" + std::string(item)) != std::string::npos) return true;
    // The closing bar of one item opens the next.
    i = j;
  }
  return false;
}

char32_t DetectarDelimitador(std::string_view s, std::string_view candidatos) {
  const auto t = Decodificar(s);
  // The order of the candidates decides, not their place in the text: "a|b;c" gives ";" with the
  // default list.
  for (char32_t c : Decodificar(candidatos.empty() ? std::string_view(";,|") : candidatos))
    if (t.find(c) != std::u32string::npos) return c;
  return U' ';
}

// Unaccented letters only; "ç" and "á" fail this test and those built on it.
bool CaractereLetra(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }
bool CaractereDigito(char32_t c) { return c >= U'0' && c <= U'9'; }
bool CaractereLetraOuDigito(char32_t c) { return CaractereLetra(c) || CaractereDigito(c); }
bool CaractereHexa(char32_t c) { return CaractereDigito(c) || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f'); }
bool CaractereBase64(char32_t c) { return CaractereLetraOuDigito(c) || c == U'+' || c == U'/'; }

namespace {
// True for an empty text, which is why TextoSoDigitos tests for that itself while the letter and
// hexadecimal tests accept it.
template <typename Teste>
bool Todos(std::string_view s, Teste teste) {
  for (char32_t c : Decodificar(s))
    if (!teste(c)) return false;
  return true;
}
template <typename Teste>
std::string Filtrar(std::string_view s, Teste teste) {
  std::u32string r;
  for (char32_t c : Decodificar(s))
    if (teste(c)) r.push_back(c);
  return Codificar(r);
}
}  // namespace

bool TextoSoDigitos(std::string_view s) { return !s.empty() && Todos(s, CaractereDigito); }
bool TextoSoLetrasDigitos(std::string_view s) { return Todos(s, CaractereLetraOuDigito); }
bool TextoSoHexa(std::string_view s) { return Todos(s, CaractereHexa); }

// Tests the form without decoding: a length divisible by four and at most two "=" at the end. A
// third "=" stays in the part checked below and fails, as do line breaks and blanks.
bool TextoEhBase64(std::string_view s) {
  if (s.empty() || s.size() % 4 != 0) return false;
  std::size_t fim = s.size();
  int iguais = 0;
  while (fim > 0 && s[fim - 1] == '=' && iguais < 2) {
    --fim;
    ++iguais;
  }
  for (std::size_t i = 0; i < fim; ++i)
    if (!CaractereBase64(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

std::string FiltrarDigitos(std::string_view s) { return Filtrar(s, CaractereDigito); }
std::string FiltrarLetras(std::string_view s) { return Filtrar(s, CaractereLetra); }
std::string FiltrarLetrasDigitos(std::string_view s) { return Filtrar(s, CaractereLetraOuDigito); }

std::string FiltrarLetrasDigitosMaiusculas(std::string_view s) {
  std::string r = FiltrarLetrasDigitos(s);
  // Only ASCII is left after the filter, so changing single bytes cannot damage a UTF-8 sequence.
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string FiltrarCaracteres(std::string_view s, std::string_view conjunto) {
  return Filtrar(s, [&](char32_t c) {
    // The limit must come before the narrowing: U+0141 would otherwise shrink to 0x41 and pass as
    // "A". The set holds one byte per code, not UTF-8, so "é" is the single byte 0xE9.
    return c < 256 && conjunto.find(static_cast<char>(static_cast<unsigned char>(c))) != std::string_view::npos;
  });
}

}  // namespace dfe
