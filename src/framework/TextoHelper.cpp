/*
 * Converts between text and values on byte strings read as UTF-8. LowerCase and the routines that
 * count or cut by characters step through a text with Utf8Seq, which consumes at least one byte
 * whatever it meets, so malformed input cannot stall their loops. Dates are doubles that count
 * days: AppendDateTimeText writes one, and TextToDateTime reads one by trying fixed layouts in
 * turn. In both directions 0 stands for no date. No routine keeps state between calls.
 */
#include "framework/TextoHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "framework/TFormatSettings.h"
#include "framework/ZLibFramework.h"
#include "platform/types/TDateTime.h"

namespace vx {
namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length (1 for a stray byte).
size_t Utf8Seq(std::string_view s, size_t i, uint32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length: 110 means 2 bytes, 1110 means 3 and 11110
  // means 4. A continuation byte met out of place counts as 1.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (n == 1 || i + n > s.size()) {
    cp = c;
    return 1;
  }
  // For "é" (C3 A9) n is 2 and cp starts as 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
  cp = n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d & 0xC0) != 0x80) {
      cp = c;
      return 1;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  return n;
}

// Writes at most three bytes, which is enough below 0x10000. LowerCase calls it just for letters
// that LowerCp changed, and those lie below 0x180.
void Utf8Put(std::string& out, uint32_t cp) {
  if (cp < 0x80) out.push_back(static_cast<char>(cp));
  else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

uint32_t LowerCp(uint32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // 0xD7 is the multiplication sign, which sits among the capitals and has no lower case.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  // From here on capital and small letter are neighbours, but the capitals change from even to odd
  // at 0x139, back to even at 0x14A and to odd again at 0x179, so the ranges cannot be merged.
  if (cp >= 0x100 && cp <= 0x137 && (cp % 2) == 0) return cp + 1;
  if (cp >= 0x139 && cp <= 0x148 && (cp % 2) == 1) return cp + 1;
  if (cp >= 0x14A && cp <= 0x177 && (cp % 2) == 0) return cp + 1;
  if (cp == 0x178) return 0xFF;
  if ((cp == 0x179 || cp == 0x17B || cp == 0x17D)) return cp + 1;
  return cp;
}

// Byte offset of the n-th character (0-based), or s.size().
size_t ByteOffset(std::string_view s, size_t n) {
  size_t i = 0;
  uint32_t cp = 0;
  while (n > 0 && i < s.size()) {
    i += Utf8Seq(s, i, cp);
    --n;
  }
  return i;
}

// A slice of whole decimal digits (1-based position, length); -1 when it is not one.
int Fatia(std::string_view s, size_t pos, size_t len) {
  // pos counts from 1 and must not be 0. A text too short for the slice gives -1, which Monta
  // takes as a missing part.
  if (pos - 1 + len > s.size()) return -1;
  int v = 0;
  for (size_t i = pos - 1; i < pos - 1 + len; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// v in decimal with at least `largura` digits (zeros in front), the sign before them.
void PoeNumero(std::string& out, int v, int largura) {
  if (v >= 0 && v < 10000 && largura <= 4) {  // every part of a date but odd years
    // All four digits are laid out, then the last tam of them are kept: 7 with width 2 becomes
    // "0007" and leaves "07".
    const char d[4] = {static_cast<char>('0' + v / 1000), static_cast<char>('0' + v / 100 % 10),
                       static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
    const int tam = std::max(largura, v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1);
    out.append(d + 4 - tam, static_cast<size_t>(tam));
    return;
  }
  if (v < 0) out.push_back('-');
  char buf[16];
  // Widening to 64 bits before the sign change keeps the smallest int from overflowing.
  const auto r = std::to_chars(buf, buf + sizeof buf, v < 0 ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
  for (int n = static_cast<int>(r.ptr - buf); n < largura; ++n) out.push_back('0');
  out.append(buf, r.ptr);
}

bool Monta(int y, int m, int d, int h, int n, int sec, bool comHora, double& out) {
  // Stops the -1 of Fatia here. out is written only on success, so a failed layout leaves the
  // caller's value alone.
  if (y < 0 || m < 0 || d < 0) return false;
  auto data = TDayCount::TryEncodeDate(y, m, d);
  if (!data) return false;
  double v = *data;
  if (comHora) {
    if (h < 0 || n < 0 || sec < 0 || h > 23 || n > 59 || sec > 59) return false;
    v = TDayCount::Compose(v, TDayCount::EncodeTime(h, n, sec, 0));
  }
  out = v;
  return true;
}

}  // namespace

std::string LowerCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
      ++i;
      continue;
    }
    uint32_t cp = 0;
    size_t n = Utf8Seq(s, i, cp);
    uint32_t l = LowerCp(cp);
    // A stray byte is copied as it is. Without the n == 1 test a lone 0xC9 would be lowered to
    // 0xE9 and written back as two bytes.
    if (n == 1 || l == cp) out.append(s.substr(i, n));
    else Utf8Put(out, l);
    i += n;
  }
  return out;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  uint32_t cp = 0;
  for (size_t i = 0; i < s.size(); ++n) i += Utf8Seq(s, i, cp);
  return n;
}

std::string Trim(std::string_view s) {
  // Bytes are compared unsigned; as signed chars, those of accented letters would be negative and
  // be cut off as blanks. Control characters are trimmed too.
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

std::string EscapeSqlText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  // Going byte by byte is sound in UTF-8, where neither character can occur inside a longer
  // sequence.
  for (char c : s) {
    if (c == '\'') out.push_back(' ');
    else if (c == '\\') out += "\\\\";
    else out.push_back(c);
  }
  return out;
}

std::string TruncateText(const std::string& s, int n) {
  // Must come before the cast, which would turn -1 into a huge count and return the whole text.
  if (n <= 0) return {};
  return s.substr(0, ByteOffset(s, static_cast<size_t>(n)));
}

int LastPosText(const std::string& sub, const std::string& s) {
  if (sub.empty()) return 0;
  auto ascii = [](std::string t) {
    for (char& c : t)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return t;
  };
  // Lowering only A-Z keeps the byte length, so offsets found in b hold for s as well.
  std::string a = ascii(sub), b = ascii(s);
  size_t last = std::string::npos;
  size_t p = b.find(a);
  while (p != std::string::npos) {
    last = p;
    // The next search starts one character after the start of this hit.
    uint32_t cp = 0;
    p = b.find(a, p + Utf8Seq(b, p, cp));
  }
  if (last == std::string::npos) return 0;
  // Turns the byte offset into a character position: for "e" in "é-E" the hit is at byte 3, two
  // characters precede it, and the result is 3.
  return static_cast<int>(Utf8Length(std::string_view(b).substr(0, last))) + 1;
}

std::string DateTimeToText(double value, bool isoDate) {
  std::string s;
  AppendDateTimeText(s, value, isoDate);
  return s;
}

void AppendDateTimeText(std::string& out, double value, bool isoDate) {
  if (value == 0.0) return;
  const TFormatSettings& fs = FormatoRegional();
  // The patterns "yyyy-mm-dd" and "hh:nn:ss" written out by hand: this text is
  // written for every date of every entity that becomes JSON.
  const TDateParts p = TDayCount::Decode(value);
  if (isoDate) {
    PoeNumero(out, p.year, 4);
    out.push_back('-');
    PoeNumero(out, p.month, 2);
    out.push_back('-');
    PoeNumero(out, p.day, 2);
  } else {
    out += DateToStr(value, fs);
  }
  // Any fraction of a day brings out the time; a whole day count ends after the date.
  const double frac = value - std::trunc(value);
  if (frac != 0.0) {
    out.push_back(' ');
    PoeNumero(out, p.hour, 2);
    out.push_back(fs.TimeSeparator);
    PoeNumero(out, p.minute, 2);
    out.push_back(fs.TimeSeparator);
    PoeNumero(out, p.second, 2);
  }
}

double TextToDateTime(std::string_view t) {
  double v = 0;
  // yyyy-mm-dd hh:nn:ss, yyyy-mm-dd, dd/mm/yyyy hh:nn:ss, dd/mm/yyyy.
  if (Monta(Fatia(t, 1, 4), Fatia(t, 6, 2), Fatia(t, 9, 2), Fatia(t, 12, 2), Fatia(t, 15, 2), Fatia(t, 18, 2), true, v))
    return v;
  // Reached when the time is absent or incomplete: "2024-03-15 10:30" has no seconds, so just the
  // date is kept. For "15/03/2024" the year slice is "15/0", which gives -1 and leads on to the
  // day-first layouts.
  if (Monta(Fatia(t, 1, 4), Fatia(t, 6, 2), Fatia(t, 9, 2), 0, 0, 0, false, v)) return v;
  if (Monta(Fatia(t, 7, 4), Fatia(t, 4, 2), Fatia(t, 1, 2), Fatia(t, 12, 2), Fatia(t, 15, 2), Fatia(t, 18, 2), true, v))
    return v;
  if (Monta(Fatia(t, 7, 4), Fatia(t, 4, 2), Fatia(t, 1, 2), 0, 0, 0, false, v)) return v;
  return 0;
}

std::string TextToGzipBase64(const std::string& text) {
  return NewZLibOperation()->Compress()->GZip()->Level(TZLibCompressionLevelType::Max)->Text(text)->ToString(
      TZLibEncoding::UTF8);
}

std::string GzipBase64ToText(const std::string& text) {
  try {
    return NewZLibOperation()->Decompress()->GZip()->Text(text)->ToString(TZLibEncoding::UTF8);
  } catch (const std::exception&) {
    return text;
  }
}

}  // namespace vx
