/*
 * Turns date texts into day counts and back, and counts Monday-to-Friday days. TextoParaDataHora
 * is the strict parser: it unifies separators, takes the field order from the pattern and raises
 * on a text that does not fit. TextoParaDataMesAno accepts looser texts by running them through
 * NormalizarTextoDataHora, which replaces month names and pads the date with NormalizarDataBarras,
 * before handing them to the strict parser. TextoCompactoParaDataHora and IsoParaDataHora read
 * fixed columns instead. Nothing is kept between calls; the clock is read just to complete short
 * or missing years.
 */
#include "dfe/util/Datas.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

#include "dfe/util/EConvertError.h"
#include "dfe/util/FusoHorario.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace dfe {
namespace {

using vx::TDayCount;

// The program's fixed regional settings: Brazilian day/month/year order.
constexpr std::string_view kDataCurta = "dd/mm/yyyy";
constexpr char kSeparadorData = '/';
constexpr char kSeparadorHora = ':';

char Minuscula(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string Pad(int v, int largura) {
  char b[16];
  std::snprintf(b, sizeof b, "%0*d", largura, v);
  return b;
}

// Integer of a text of digits with an optional sign, as the run-time conversion reads it.
std::optional<int> Inteiro(std::string_view s) {
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // Nine digits at most keep v within int, as 999999999 is below 2147483647. A lone sign is no
  // number.
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return neg ? -v : v;
}

int InteiroOuErro(std::string_view s) {
  auto v = Inteiro(s);
  if (!v) throw EConvertError("'" + std::string(s) + "' não é um valor inteiro válido");
  return *v;
}

[[noreturn]] void ErroDataHora(std::string_view s) {
  throw EConvertError("'" + std::string(s) + "' não é uma data e hora válida");
}

// Empty pieces are kept, so "1//2" gives "1", "" and "2", and an empty text gives one empty piece.
// The result has at least one element, which lets callers read index 0 unchecked.
std::vector<std::string> Partes(std::string_view s, char sep) {
  std::vector<std::string> r;
  std::size_t a = 0;
  for (std::size_t b = s.find(sep); b != std::string_view::npos; b = s.find(sep, a)) {
    r.emplace_back(s.substr(a, b - a));
    a = b + 1;
  }
  r.emplace_back(s.substr(a));
  return r;
}

int AnoAtual() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm.tm_year + 1900;
}

// A year written with one or two digits falls within 50 years of the current one.
int AnoComSeculo(int ano, std::size_t digitos) {
  if (digitos > 2) return ano;
  const int atual = AnoAtual();
  const int seculo = atual - 50;
  // With 2024 as the current year the window starts at 1974: 74 becomes 1974, while 73 first
  // becomes 1973, lies below the start and moves on to 2073.
  ano += seculo / 100 * 100;
  if (ano < seculo) ano += 100;
  return ano;
}

bool DiaUtil(double serial) {
  const long long d = static_cast<long long>(std::floor(serial));
  // Adding 7 before the second remainder keeps negative serials in range: -1 gives 6, a Friday.
  const int dia = static_cast<int>(((d % 7) + 7) % 7);  // 0 Saturday, 1 Sunday
  return dia >= 2;
}

}  // namespace

std::string FormatarDataHora(TDateTime dataHora, std::string_view formato) {
  if (formato.empty()) formato = "DD/MM/YYYY hh:nn:ss";
  const auto p = dataHora.Parts();
  std::string r;
  // Lets "mm" mean minutes in "hh:mm" and month in "dd/mm". Separators and literal text leave the
  // flag alone; any field other than the hour clears it.
  bool depoisDeHora = false;
  for (std::size_t i = 0; i < formato.size();) {
    const char c = formato[i];
    const char l = Minuscula(c);
    // The length of a run of one letter, in either case, selects the form: "d" gives 7 and "dd"
    // gives 07. Longer runs of d, m, h, n or s add nothing.
    std::size_t n = 1;
    while (i + n < formato.size() && Minuscula(formato[i + n]) == l) ++n;
    if (c == '"' || c == '\'') {
      auto f = formato.find(c, i + 1);
      if (f == std::string_view::npos) f = formato.size();
      r.append(formato.substr(i + 1, f - i - 1));
      i = f + 1;
      continue;
    }
    switch (l) {
      case 'd': r += n == 1 ? std::to_string(p.day) : Pad(p.day, 2); depoisDeHora = false; break;
      case 'm': {
        const int v = depoisDeHora ? p.minute : p.month;
        r += n == 1 ? std::to_string(v) : Pad(v, 2);
        depoisDeHora = false;
        break;
      }
      case 'y': r += n <= 2 ? Pad(p.year % 100, 2) : Pad(p.year, 4); depoisDeHora = false; break;
      case 'h': r += n == 1 ? std::to_string(p.hour) : Pad(p.hour, 2); depoisDeHora = true; break;
      case 'n': r += n == 1 ? std::to_string(p.minute) : Pad(p.minute, 2); depoisDeHora = false; break;
      case 's': r += n == 1 ? std::to_string(p.second) : Pad(p.second, 2); depoisDeHora = false; break;
      case 'z': r += n < 3 ? std::to_string(p.millisecond) : Pad(p.millisecond, 3); depoisDeHora = false; break;
      case '/': r.append(n, kSeparadorData); break;
      case ':': r.append(n, kSeparadorHora); break;
      default: r.append(formato.substr(i, n)); break;
    }
    i += n;
  }
  return r;
}

std::string FormatarData(TDateTime dataHora, std::string_view formato) {
  return FormatarDataHora(TDateTime(std::trunc(dataHora.value)), formato.empty() ? "DD/MM/YYYY" : formato);
}

std::string DataHoraParaTextoCompacto(TDateTime dataHora) { return FormatarDataHora(dataHora, "yyyymmddhhnnss"); }

TDateTime TextoParaDataHora(std::string_view s, std::string_view formato) {
  if (s.empty() || s == "0") return TDateTime();
  std::string dataCurta(kDataCurta);
  char sepData = kSeparadorData;
  if (!formato.empty()) {
    const auto b = formato.find(' ');
    dataCurta = utf8::Aparar(formato.substr(0, b));
    if (sepData != '/' && formato.find('/') != std::string_view::npos)
      sepData = '/';
    else if (sepData != '-' && formato.find('-') != std::string_view::npos)
      sepData = '-';
    else if (sepData != '.' && formato.find('.') != std::string_view::npos)
      sepData = '.';
  }
  // Whatever mix of ".", "-" and "/" the text uses becomes sepData here, so "2024-05-17" is read
  // with the pattern "YYYY/MM/DD". The offset goes too, and the clock digits are not shifted by
  // it.
  const std::string t = utf8::Aparar(NormalizarSeparadoresDataHora(s, sepData, kSeparadorHora));

  // Order of day, month and year from the short date pattern.
  std::string ordem;
  for (char c : dataCurta) {
    const char l = Minuscula(c);
    if ((l == 'd' || l == 'm' || l == 'y') && ordem.find(l) == std::string::npos) ordem.push_back(l);
  }
  // A pattern that lacks one of the three, such as "mm/yyyy", falls back to day, month, year.
  if (ordem.size() != 3) ordem = "dmy";

  const auto branco = t.find(' ');
  const std::string parteData = t.substr(0, branco);
  const std::string parteHora = branco == std::string::npos ? "" : utf8::Aparar(t.substr(branco + 1));

  double serial = 0;
  std::string hora = parteHora;
  if (parteData.find(sepData) == std::string::npos && parteData.find(kSeparadorHora) != std::string::npos &&
      parteHora.empty()) {
    hora = parteData;  // a time alone
  } else {
    const auto pd = Partes(parteData, sepData);
    if (pd.size() < 2 || pd.size() > 3) ErroDataHora(s);
    // After this check the calls to Inteiro below cannot come back empty, so they are dereferenced
    // directly.
    for (const auto& x : pd)
      if (x.empty() || x.size() > 4 || x.find_first_not_of("0123456789") != std::string::npos) ErroDataHora(s);
    int d = 0, m = 0, y = 0;
    if (pd.size() == 3) {
      for (std::size_t k = 0; k < 3; ++k) {
        const int v = *Inteiro(pd[k]);
        if (ordem[k] == 'd') d = v;
        if (ordem[k] == 'm') m = v;
        if (ordem[k] == 'y') y = AnoComSeculo(v, pd[k].size());
      }
    } else {
      // Two pieces are day and month of the current year; "05/03" is 5 March with "dmy" and 3 May
      // with "mdy".
      y = AnoAtual();
      const int a = *Inteiro(pd[0]), b = *Inteiro(pd[1]);
      if (ordem.find('d') < ordem.find('m')) {
        d = a;
        m = b;
      } else {
        m = a;
        d = b;
      }
    }
    auto v = TDayCount::TryEncodeDate(y, m, d);
    if (!v) ErroDataHora(s);
    serial = *v;
  }
  if (!hora.empty()) {
    const auto ph = Partes(hora, kSeparadorHora);
    if (ph.size() > 3) ErroDataHora(s);
    int h[3] = {0, 0, 0};
    for (std::size_t k = 0; k < ph.size(); ++k) {
      if (ph[k].empty() || ph[k].size() > 2 || ph[k].find_first_not_of("0123456789") != std::string::npos)
        ErroDataHora(s);
      h[k] = *Inteiro(ph[k]);
    }
    if (h[0] > 23 || h[1] > 59 || h[2] > 59) ErroDataHora(s);
    serial = TDayCount::Compose(serial, TDayCount::EncodeTime(h[0], h[1], h[2]));
  }
  return TDateTime(serial);
}

TDateTime TextoParaDataHoraDef(std::string_view s, TDateTime padrao, std::string_view formato) {
  // Empty text gives padrao, but "0" still gives the zero date-time of TextoParaDataHora.
  if (s.empty()) return padrao;
  try {
    return TextoParaDataHora(s, formato);
  } catch (const EConvertError&) {
    return padrao;
  }
}

TDateTime TextoParaDataMesAno(std::string_view s, std::string_view formato) {
  std::string t = NormalizarTextoDataHora(s);
  if (t.empty()) return TDateTime();
  if (formato.empty()) formato = "YYYY/MM/DD";
  // Texts without bars arrive here untouched and are cut by length: "202405" becomes "2024/05/01"
  // and "20240517" becomes "2024/05/17".
  if (t.size() == 6) {
    t = t.substr(0, 4) + "/" + t.substr(4, 2) + "/01";
  } else if (t.size() == 7) {
    t = t.find('/') == 2 ? "01/" + t : t + "/01";
  } else if (t.size() == 8) {
    t = t.substr(0, 4) + "/" + t.substr(4, 2) + "/" + t.substr(6, 2);
  }
  // A year of zeros, as in "0000-00-00", means no date and has to be caught before the parser
  // raises on it.
  if (t.find("0000/") != std::string::npos || t.find("/0000") != std::string::npos) return TDateTime();
  return TextoParaDataHora(t, formato);
}

std::string MesesPorNumeros(std::string_view s) {
  std::string r(s);
  bool temLetra = false;
  for (char c : r) temLetra = temLetra || std::isalpha(static_cast<unsigned char>(c));
  if (!temLetra) return r;
  static constexpr std::string_view kMeses[][2] = {
      {"JAN", "01"}, {"FEV", "02"}, {"MAR", "03"}, {"ABR", "04"}, {"MAI", "05"}, {"JUN", "06"},
      {"JUL", "07"}, {"AGO", "08"}, {"SET", "09"}, {"OUT", "10"}, {"NOV", "11"}, {"DEZ", "12"},
      {"FEB", "02"}, {"APR", "04"}, {"MAY", "05"}, {"AUG", "08"}, {"SEP", "09"}, {"OCT", "10"}, {"DEC", "12"}};
  // The table is in upper case, and NormalizarTextoDataHora raises the text beforehand.
  // "17-MAI-2024" becomes "17-05-2024"; English names are listed where they differ from the
  // Portuguese ones.
  for (const auto& m : kMeses) Substituir(r, m[0], m[1]);
  return r;
}

std::string NormalizarDataBarras(std::string_view s) {
  const auto barra = s.find('/');
  if (barra == std::string_view::npos) return std::string(s);
  const bool anoPrimeiro = barra == 4;
  std::string t(s);
  // Month and year only: complete the missing day (a text with two bars is a full date).
  if (t.size() == 7 && t.find('/', barra + 1) == std::string::npos) t = anoPrimeiro ? t + "/01" : "01/" + t;
  const auto p = Partes(t, '/');
  int d = 0, m = 0, y = 0;
  if (anoPrimeiro) {
    y = InteiroOuErro(p[0]);
    m = InteiroOuErro(p.size() > 1 ? p[1] : "");
    d = p.size() > 2 ? InteiroOuErro(p[2]) : 1;
    return Pad(y, 4) + "/" + Pad(m, 2) + "/" + Pad(d, 2);
  }
  d = InteiroOuErro(p[0]);
  m = InteiroOuErro(p.size() > 1 ? p[1] : "");
  y = InteiroOuErro(p.size() > 2 ? p[2] : "");
  // A short year goes to the 2000s here, so 80 becomes 2080, without the moving window of
  // AnoComSeculo.
  if (y < 100) y += 2000;
  return Pad(d, 2) + "/" + Pad(m, 2) + "/" + Pad(y, 4);
}

std::string NormalizarTextoDataHora(std::string_view s) {
  // Month names must go before Z is erased and T is looked for, since DEZ holds a Z and SET and
  // OUT hold a T.
  std::string t = MesesPorNumeros(MaiusculasAscii(utf8::Aparar(s)));
  std::erase(t, 'Z');
  auto corte = t.find('T');
  if (corte == std::string::npos) corte = t.find(' ');
  std::string data = t.substr(0, corte).substr(0, 10);
  for (char& c : data)
    if (c == '-') c = '/';
  data = NormalizarDataBarras(data);
  std::string hora, zona;
  if (corte != std::string::npos) {
    // "2024-05-17T10:20:30.123-03:00" is split here into "10:20:30.123" and "-03:00"; the fraction
    // is dropped and the result is "2024/05/17 10:20:30-03:00". The offset stays for
    // TextoParaDataHora to remove.
    const std::string resto = t.substr(corte + 1);
    auto z = resto.find('-');
    if (z == std::string::npos) z = resto.find('+');
    if (z == std::string::npos) z = resto.find(' ');
    hora = resto.substr(0, z);
    if (z != std::string::npos) zona = resto.substr(z);
    if (auto ponto = hora.find('.'); ponto != std::string::npos) hora.resize(ponto);
  }
  return utf8::Aparar(data + " " + hora + zona);
}

std::string NormalizarSeparadoresDataHora(std::string_view s, char separadorData, char separadorHora) {
  // The offset has to go first, or its minus sign would be turned into a date separator.
  std::string t = RemoverFusoHorario(s);
  for (char& c : t) {
    if ((c == '.' || c == '-' || c == '/') && c != separadorData) c = separadorData;
    else if (c == ':' && c != separadorHora) c = separadorHora;
  }
  return t;
}

TDateTime TextoCompactoParaDataHora(std::string_view s) {
  const std::string t = utf8::Aparar(s);
  // Missing or non-numeric columns count as 0. "20240517" is therefore midnight, while a text
  // without a month yields month 0 and so no valid date.
  auto parte = [&](std::size_t de, std::size_t n) {
    if (de >= t.size()) return 0;
    return Inteiro(t.substr(de, n)).value_or(0);
  };
  auto d = TDayCount::TryEncodeDate(parte(0, 4), parte(4, 2), parte(6, 2));
  const int h = parte(8, 2), n = parte(10, 2), sec = parte(12, 2);
  if (!d || h < 0 || h > 23 || n < 0 || n > 59 || sec < 0 || sec > 59) return TDateTime();
  return TDateTime(TDayCount::Compose(*d, TDayCount::EncodeTime(h, n, sec)));
}

TDateTime IsoParaDataHora(std::string_view s) {
  auto parte = [&](std::size_t de, std::size_t n) -> std::string {
    return de < s.size() ? std::string(s.substr(de, n)) : std::string();
  };
  // Year, month and day are required and raise when absent; the time fields fall back to 0. The
  // characters between the columns are not looked at.
  const int y = InteiroOuErro(parte(0, 4)), m = InteiroOuErro(parte(5, 2)), d = InteiroOuErro(parte(8, 2));
  const int h = Inteiro(parte(11, 2)).value_or(0), n = Inteiro(parte(14, 2)).value_or(0),
            sec = Inteiro(parte(17, 2)).value_or(0);
  std::string msDig;
  for (char c : parte(20, 3))
    if (c >= '0' && c <= '9') msDig.push_back(c);
  const int ms = msDig.empty() ? 0 : *Inteiro(msDig);
  auto data = TDayCount::TryEncodeDate(y, m, d);
  if (!data || h < 0 || h > 23 || n < 0 || n > 59 || sec < 0 || sec > 59 || ms < 0 || ms > 999) ErroDataHora(s);
  return TDateTime(TDayCount::Compose(*data, TDayCount::EncodeTime(h, n, sec, ms)));
}

bool EhDiaUtil(TDateTime data) { return DiaUtil(data.value); }

int ContarDiasUteis(TDateTime inicio, TDateTime fim) {
  if (inicio.value <= 0) return 0;
  int n = 0;
  // The start day is left out and the end day counted: Friday to the next Monday is 1.
  for (double d = inicio.value + 1; d <= fim.value; d += 1) n += DiaUtil(d) ? 1 : 0;
  return n;
}

TDateTime SomarDiasUteis(TDateTime data, int quantidade) {
  double d = data.value;
  // Zero moves a weekend date forward to Monday and leaves a working day alone.
  if (quantidade == 0) {
    while (!DiaUtil(d)) d += 1;
    return TDateTime(d);
  }
  const double passo = quantidade < 0 ? -1 : 1;
  // Each step passes over the weekend in its own direction: Friday plus 1 is Monday, Monday minus
  // 1 is Friday. The time of day is kept.
  for (int i = 0; i < std::abs(quantidade); ++i) {
    d += passo;
    while (!DiaUtil(d)) d += passo;
  }
  return TDateTime(d);
}

}  // namespace dfe
