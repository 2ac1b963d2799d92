/*
 * Text helpers that keep no state: they trim, split, strip and format strings and check typed
 * dates. FormataTelefone writes its result back into a dataset field, while the others return a
 * new value. NomeArquivoSeguro builds on RemoveAcentos and FormataTelefone on RemoveMascara, so a
 * change to either helper reaches those results too.
 */
#include "app/shell/TUteis.h"

#include <charconv>
#include <cstdio>

#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/types/NumeroTexto.h"

namespace app {
namespace {

// Plain letters of U+00C0..U+00FF ("?" where there is none).
constexpr std::string_view kLatin1 = "AAAAAAACEEEEIIIIDNOOOOO?OUUUUY??aaaaaaaceeeeiiiidnooooo?ouuuuy?y";

}  // namespace

std::string TUteis::Trim(std::string_view s) {
  // The kept part is [b, e). In a text of blanks alone b reaches e, and the result is empty.
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return std::string(s.substr(b, e - b));
}

std::string TUteis::DataHoraTexto(vx::TDateTime momento) {
  const auto p = momento.Parts();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute, p.second);
  return buf;
}

std::string TUteis::DataTexto(vx::TDate data) {
  const auto p = data.Parts();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
  return buf;
}

bool TUteis::ContemString(std::string_view valor, const std::vector<std::string>& lista) {
  for (const auto& item : lista)
    if (item == valor) return true;
  return false;
}

bool TUteis::ValidaData(std::string_view texto) {
  // What a date mask holds when nothing has been typed.
  constexpr std::string_view kMascara = "  /  /    ";
  if (texto == kMascara) return false;
  std::string s;
  for (char c : texto)
    if (c != '/') s += c;
  std::string reconstruido;
  // Six characters are read with a two-digit year, always in the 1900s: 150326 becomes 15/03/1926.
  if (s.size() == 6) reconstruido = s.substr(0, 2) + "/" + s.substr(2, 2) + "/19" + s.substr(4, 2);
  else if (s.size() == 8) reconstruido = s.substr(0, 2) + "/" + s.substr(2, 2) + "/" + s.substr(4, 4);
  else return false;
  // Eight blanks typed without slashes pass the first test and become the empty mask only here.
  if (reconstruido == kMascara) return false;
  // The whole piece must be a number: "1a" stops early and " 1" does not parse, so both are
  // refused.
  auto numero = [](std::string_view p, int& out) {
    const auto r = std::from_chars(p.data(), p.data() + p.size(), out);
    return r.ec == std::errc() && r.ptr == p.data() + p.size();
  };
  int d = 0, m = 0, y = 0;
  if (!numero(std::string_view(reconstruido).substr(0, 2), d) || !numero(std::string_view(reconstruido).substr(3, 2), m) ||
      !numero(std::string_view(reconstruido).substr(6, 4), y))
    return false;
  if (!vx::TDayCount::TryEncodeDate(y, m, d)) return false;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  return reconstruido == buf;
}

std::vector<std::string> TUteis::ListaString(std::string_view texto, std::string_view separadores) {
  std::vector<std::string> pecas;
  std::string atual;
  for (char c : texto) {
    // Each separator ends a piece, so "a;;b" split at ";" gives "a", "" and "b". The last piece is
    // added after the loop, so an empty text gives one empty piece.
    if (separadores.find(c) != std::string_view::npos) {
      pecas.push_back(std::move(atual));
      // A moved-from string has no guaranteed content, so it is cleared before reuse.
      atual.clear();
    } else {
      atual += c;
    }
  }
  pecas.push_back(std::move(atual));
  return pecas;
}

std::string TUteis::RemoveMascara(std::string_view texto) {
  std::string s;
  for (char c : texto)
    if (std::string_view(". ,-/()").find(c) == std::string_view::npos) s += c;
  return s;
}

void TUteis::FormataTelefone(platform::dataset::DataField& campo) {
  // Outside an edit the field is left as it is.
  if (!campo.dataSet().Editing()) return;
  const std::string d = RemoveMascara(campo.AsString());
  std::string f;
  // The length alone picks the format; the characters are not checked to be digits. 11987654321
  // becomes (11)98765-4321, and 8 or 9 characters get a blank area code. Other lengths leave the
  // field unchanged.
  switch (d.size()) {
    case 8: f = "(  )" + d.substr(0, 4) + "-" + d.substr(4); break;
    case 9: f = "(  )" + d.substr(0, 5) + "-" + d.substr(5); break;
    case 10: f = "(" + d.substr(0, 2) + ")" + d.substr(2, 4) + "-" + d.substr(6); break;
    case 11: f = "(" + d.substr(0, 2) + ")" + d.substr(2, 5) + "-" + d.substr(7); break;
    default: return;
  }
  campo.SetValue(f);
}

std::string TUteis::RemoveAcentos(std::string_view texto) {
  std::string out;
  for (std::size_t i = 0; i < texto.size();) {
    const auto c = static_cast<unsigned char>(texto[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte tells the length of the UTF-8 sequence, so a whole character becomes one
    // letter or one "?". A stray byte, or a sequence cut off by the end of the text, is taken as a
    // single byte.
    std::size_t n = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > texto.size()) n = 1;
    unsigned cp = 0;
    // Two-byte sequences alone are decoded, as they cover U+00C0 to U+00FF: C3 A7 gives E7, entry
    // 39 of the table, "c". Longer ones leave cp at 0 and come out as "?".
    if (n == 2) cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(texto[i + 1]) & 0x3Fu);
    out += (cp >= 0xC0 && cp <= 0xFF) ? kLatin1[cp - 0xC0] : '?';
    i += n;
  }
  return out;
}

std::string TUteis::FormataFloatSQL(double valor) { return vx::NumeroTexto::Curto(valor); }

std::string TUteis::NomeArquivoSeguro(std::string_view texto) {
  std::string out;
  // Dots, slashes and the "?" of unknown letters are dropped: "São Paulo/SP" becomes
  // "Sao_PauloSP". An extension must therefore be added afterwards.
  for (char c : RemoveAcentos(texto)) {
    if (c == ' ') out += '_';
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') out += c;
  }
  // A text with nothing usable in it still gives a file name.
  return out.empty() ? "arquivo" : out;
}

}  // namespace app
