// Accents, line breaks, justification and splitting of the text helpers.
#include <cmath>

#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace dfe {

using utf8::Codificar;
using utf8::Decodificar;

namespace {

// Works in place, left to right. The search resumes behind the inserted text, so a replacement
// that contains the searched text is not matched again; an empty pattern would match without end
// and is turned away first.
void Substituir(std::u32string& s, const std::u32string& de, const std::u32string& para) {
  if (de.empty()) return;
  for (auto i = s.find(de); i != std::u32string::npos; i = s.find(de, i + para.size())) s.replace(i, de.size(), para);
}

}  // namespace

void Substituir(std::string& s, std::string_view de, std::string_view para) {
  if (de.empty()) return;
  for (auto i = s.find(de); i != std::string::npos; i = s.find(de, i + para.size())) s.replace(i, de.size(), para);
}

std::string MaiusculasAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Codes without an entry, ASCII included, come back unchanged; RemoverAcentos decides afterwards
// which of them may stay.
unsigned char CaractereSemAcento(unsigned char c) {
  if (c >= 0xC0 && c <= 0xC6) return 'A';
  if (c >= 0xC8 && c <= 0xCB) return 'E';
  if (c >= 0xCC && c <= 0xCF) return 'I';
  if (c >= 0xD2 && c <= 0xD6) return 'O';
  if (c >= 0xD9 && c <= 0xDC) return 'U';
  if (c >= 0xE0 && c <= 0xE6) return 'a';
  if (c >= 0xE8 && c <= 0xEB) return 'e';
  if (c >= 0xEC && c <= 0xEF) return 'i';
  if (c >= 0xF2 && c <= 0xF6) return 'o';
  if (c >= 0xF9 && c <= 0xFC) return 'u';
  switch (c) {
    case 0xC7: return 'C';
    case 0xD0: return 'D';
    case 0xD1: return 'N';
    case 0xD7: return 'x';
    case 0xD8: return '0';
    case 0xDD: return 'Y';
    case 0xDE: return 'b';
    case 0xDF: return 'B';
    case 0xE7: return 'c';
    case 0xF0: return 'o';
    case 0xF1: return 'n';
    case 0xF7: return '/';
    case 0xF8: return '0';
    case 0xFD: return 'y';
    case 0xFE: return 'b';
    case 0xFF: return 'y';
    default: return c;
  }
}

std::string RemoverAcentos(std::string_view s) {
  std::string r;
  for (char b : TextoParaAnsi(s)) {
    const unsigned char c = CaractereSemAcento(static_cast<unsigned char>(b));
    // Backspace, line feed and carriage return stay; a tab (9) and a code above 126 that the table
    // left alone become a blank.
    const bool mantem = c == 8 || c == 10 || c == 13 || (c >= 32 && c <= 126);
    r.push_back(mantem ? static_cast<char>(c) : ' ');
  }
  return r;  // plain ASCII from here on
}

std::string NormalizarQuebrasDeLinha(std::string_view s, std::string_view quebra) {
  // A text of nothing but blanks and breaks goes back untouched, so a lone "\r\n" keeps its form
  // whatever quebra is.
  if (utf8::Aparar(s).empty()) return std::string(s);
  std::string r(s);
  // The pair must go first: handling "\r" before it would turn "\r\n" into two breaks.
  Substituir(r, "\r\n", "\n");
  Substituir(r, "\r", "\n");
  if (quebra != "\n") Substituir(r, "\n", quebra);
  return r;
}

std::string RemoverQuebraFinal(std::string_view s, std::string_view quebra) {
  if (quebra.empty()) quebra = "\r\n";
  // One break at most is removed: "a\r\n\r\n" becomes "a\r\n".
  if (s.size() >= quebra.size() && s.substr(s.size() - quebra.size()) == quebra)
    return std::string(s.substr(0, s.size() - quebra.size()));
  return std::string(s);
}

// Cuts the text to largura code points, then replaces the separators by runs of the fill character
// that take up the spare width. "a b c" with blanks at width 10 has n = 2 and total = 10 + 2 - 5 =
// 7, so e = 3 and r = 1: the gaps become 3 and 4 wide.
std::string JustificarTexto(std::string_view s, int largura, std::string_view separador, char32_t preenchimento,
                            bool aparar) {
  if (largura < 0) largura = 0;
  auto t = Decodificar(s);
  if (t.size() > static_cast<std::size_t>(largura)) t.resize(largura);
  auto sep = Decodificar(separador);
  if (sep == std::u32string(1, preenchimento)) {
    // Stand-in separator so that the fill characters inserted below are not taken for separators.
    Substituir(t, sep, U"\u00FF");
    sep = U"\u00FF";
  }
  const int n = ContarOcorrencias(Codificar(t), Codificar(sep));
  if (n == 0) return CompletarDireita(Codificar(t), largura, preenchimento);
  if (aparar) t = utf8::Aparar(t);
  const int total = largura + n - static_cast<int>(t.size());
  const int e = static_cast<int>(std::floor(static_cast<double>(total) / n));
  const int r = total - n * e;
  std::u32string resultado;
  int k = 0;
  for (std::size_t i = 0; i < t.size();) {
    if (!sep.empty() && t.compare(i, sep.size(), sep) == 0 && k < n) {
      ++k;
      // The remainder goes to the last r gaps, one extra character apiece.
      int quantos = e + ((n - k + 1 <= r) ? 1 : 0);
      if (quantos > 0) resultado.append(static_cast<std::size_t>(quantos), preenchimento);
      i += sep.size();
    } else {
      resultado.push_back(t[i++]);
    }
  }
  return Codificar(resultado);
}

// Cuts one line per pass from the front of t. Text beyond maximoLinhas lines is dropped; 0 means
// no limit.
std::string QuebrarLinhas(std::string_view s, int largura, int maximoLinhas, bool completar) {
  if (largura < 0) largura = 0;
  auto t = Decodificar(s);
  Substituir(t, U"\r\n", U"\n");
  const auto w = static_cast<std::size_t>(largura);
  std::string resultado;
  int linhas = 0;
  while (!t.empty() && (maximoLinhas == 0 || linhas < maximoLinhas)) {
    const auto lf = t.find(U'\n');
    std::size_t tam = (lf != std::u32string::npos && lf + 1 <= w + 1) ? lf : std::min(w, t.size());
    // Never split an XML tag opener from its name.
    auto linha = t.substr(0, tam);
    // A line ending in "<" or "</" takes up to two more characters, so it may exceed the width.
    if ((!linha.empty() && linha.back() == U'<') || (linha.size() >= 2 && linha.compare(linha.size() - 2, 2, U"</") == 0))
      tam = std::min(t.size(), tam + 2);
    // With lf == 0 the zero length is a genuine empty line, and erasing its break below moves the
    // text on.
    if (tam == 0 && lf != 0) tam = std::min<std::size_t>(1, t.size());  // a zero width still advances
    linha = t.substr(0, tam);
    resultado += completar ? CompletarDireita(Codificar(linha), largura) : Codificar(linha);
    resultado.push_back('\n');
    t.erase(0, tam);
    // The break that ended the line goes with it; otherwise it would come out as an extra empty
    // line.
    if (!t.empty() && t.front() == U'\n') t.erase(0, 1);
    ++linhas;
  }
  if (linhas == 0) return completar ? Espacos(largura) + "\n" : "\n";
  return resultado;
}

// Appends to lista without clearing it and returns the number of fields added. With ';' and '"',
// the text a;"b;c";"d""e" adds a, b;c and d"e and returns 3. A trailing delimiter adds an empty
// field, and an unclosed quote takes in the rest of the text.
int DividirTextoDelimitado(std::string_view s, char32_t delimitador, std::vector<std::string>& lista,
                           char32_t aspas) {
  if (s.empty()) return 0;
  const auto t = Decodificar(s);
  std::u32string campo;
  bool entreAspas = false;
  int n = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (c == aspas) {
      // Inside quotes a doubled quote stands for one; the second is skipped so that it does not
      // end the quoting.
      if (entreAspas && i + 1 < t.size() && t[i + 1] == aspas) {
        campo.push_back(aspas);
        ++i;
      } else {
        entreAspas = !entreAspas;
      }
    } else if (c == delimitador && !entreAspas) {
      lista.push_back(Codificar(campo));
      campo.clear();
      ++n;
    } else {
      campo.push_back(c);
    }
  }
  lista.push_back(Codificar(campo));
  return n + 1;
}

std::vector<std::string> DividirTexto(char32_t delimitador, std::string_view s) {
  std::vector<std::string> r;
  DividirTextoDelimitado(s, delimitador, r, U'"');
  return r;
}

// Unlike in DividirTextoDelimitado, a quote has a meaning only at the start of a field, and lista
// is cleared first. With '"' and ',', the text "a""b"x, c gives a"b and c: what lies between the
// closing quote and the separator is dropped.
void DividirTextoComAspas(std::string_view s, std::vector<std::string>& lista, char32_t aspas, char32_t separador) {
  lista.clear();
  const auto t = Decodificar(s);
  std::size_t i = 0;
  while (i < t.size()) {
    std::u32string campo;
    if (t[i] == aspas) {
      ++i;
      while (i < t.size()) {
        if (t[i] == aspas) {
          if (i + 1 < t.size() && t[i + 1] == aspas) {
            campo.push_back(aspas);
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        campo.push_back(t[i++]);
      }
      while (i < t.size() && t[i] != separador) ++i;
    } else {
      while (i < t.size() && t[i] != separador) campo.push_back(t[i++]);
    }
    lista.push_back(Codificar(campo));
    if (i < t.size()) {  // at a separator
      ++i;
      while (i < t.size() && t[i] <= U' ') ++i;
      // A separator at the end, even with blanks after it, opens a last empty field.
      if (i >= t.size()) lista.emplace_back();
    }
  }
}

}  // namespace dfe
