/*
 * Finds the UTC offset for a Brazilian state and moment, writes ISO texts with it, and recognises,
 * removes and applies offsets. ObterFusoHorario chooses the source by the mode in the settings
 * that ConfiguracaoFusoHorario returns, and the writers that take a state ask it for the offset.
 * Daylight saving comes from rules, not a table: EmHorarioDeVerao compares the date with a season
 * whose end depends on Carnival, and so on Easter. AjustarFusoHorario is the conversion behind
 * both directions between local time and UTC.
 */
#include "dfe/util/FusoHorario.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "dfe/util/TTimeZoneConf.h"
#include "dfe/util/Utf8.h"
#include "dfe/util/Valores.h"

namespace dfe {
namespace {

using vx::TDayCount;

constexpr double kMsPorDia = 86400000.0;

// Integer of an exact text of digits with an optional leading sign; 'padrao' otherwise.
int InteiroOuPadrao(std::string_view s, int padrao) {
  if (s.empty()) return padrao;
  bool neg = false;
  if (s.front() == '+' || s.front() == '-') {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || s.size() > 9) return padrao;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return padrao;
    v = v * 10 + (c - '0');
  }
  return neg ? -v : v;
}

int DiaDaSemana(double serial) {  // 0 Saturday, 1 Sunday ... 6 Friday
  const long long d = static_cast<long long>(std::floor(serial));
  return static_cast<int>(((d % 7) + 7) % 7);
}

bool NaLista(std::string_view lista, std::string_view uf) {
  // The dots on both sides make whole codes match, so "S" is not found inside ".SP.".
  return std::string(lista).find("." + std::string(uf) + ".") != std::string::npos;
}

std::string NormalizarUF(std::string_view uf) {
  if (uf.empty() || uf == "90" || uf == "91") return "DF";
  return std::string(uf);
}

std::string DoisDigitos(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}

}  // namespace

namespace detalhe {
// The message of the first rule that a non-empty offset text breaks; empty when it is well formed.
std::string ErroFusoHorario(std::string_view texto) {
  // The rules speak of characters: "ã03:00" is six of them (seven bytes) and breaks
  // the first-character rule, not the length rule.
  const std::u32string s = utf8::Decodificar(texto);
  if (s.size() != 6) return "Tamanho de TimeZone deve ser 6. Ex: -03:00";
  if (s[0] != U'+' && s[0] != U'-') return "Primeiro caractere deve ser \"+,-\". Ex: -03:00";
  if (s[3] != U':') return "Quarto caractere deve ser \":\". Ex: -03:00";
  const int h = InteiroOuPadrao(utf8::Codificar(s.substr(0, 3)), -99);
  if (h < -11 || h > 14) return "Hora deve estar entre -11 a +14. Ex: -03:00";
  const int m = InteiroOuPadrao(utf8::Codificar(s.substr(4, 2)), -99);
  if (m < 0 || m > 59) return "Minuto deve estar entre 0 a 59. Ex: -03:00";
  return {};
}
}  // namespace detalhe

std::string ObterFusoHorario(std::string_view uf, TDateTime dataHora) {
  const TTimeZoneConf& conf = ConfiguracaoFusoHorario();
  // uf and dataHora matter in the tzPCN mode alone; the other two ignore them.
  switch (conf.ModoDeteccao()) {
    case tzPCN: return FusoHorarioDaUF(uf, dataHora);
    case tzManual: return conf.TimeZoneStr();
    case tzSistema: break;
  }
  return FusoHorarioSistema();
}

std::string FusoHorarioSistema() {
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_r(&agora, &local);
  const long minutos = local.tm_gmtoff / 60;  // east of UTC, daylight saving included
  // Splitting the absolute value keeps both parts positive: -210 minutes gives 3 and 30, and so
  // "-03:30".
  const long a = std::labs(minutos);
  return std::string(minutos < 0 ? "-" : "+") + DoisDigitos(static_cast<int>(a / 60)) + ":" +
         DoisDigitos(static_cast<int>(a % 60));
}

std::string FusoHorarioDaUF(std::string_view ufDada, TDateTime dataHora) {
  const std::string uf = NormalizarUF(ufDada);
  // Of the states in the first list just MT and MS can have verao set, since EmHorarioDeVerao
  // knows no others of it; AM, RR and RO stay at -04:00. Codes in no list get -03:00.
  const bool verao = EmHorarioDeVerao(uf, dataHora);
  if (NaLista(".AM.RR.RO.MT.MS.", uf)) return verao ? "-03:00" : "-04:00";
  if (NaLista(".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.", uf)) return verao ? "-02:00" : "-03:00";
  if (NaLista(".AC.", uf)) return "-05:00";
  return "-03:00";
}

bool EmHorarioDeVerao(std::string_view ufDada, TDateTime dataHora) {
  const std::string uf = NormalizarUF(ufDada);
  if (!NaLista(".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.", uf)) return false;
  const auto p = dataHora.Parts();
  const int ano = p.year;
  // A season runs over the new year. January 2018 is compared with the start in October 2017 and
  // the end in February 2018; from October on, the pair is this year's start and next year's end.
  // From October 2019 both limits are the zero date-time, and no later date lies between them.
  const TDateTime inicio = p.month <= 9 ? InicioHorarioDeVerao(ano - 1) : InicioHorarioDeVerao(ano);
  const TDateTime fim = p.month <= 9 ? FimHorarioDeVerao(ano) : FimHorarioDeVerao(ano + 1);
  return dataHora.value >= inicio.value && dataHora.value <= fim.value;
}

TDateTime InicioHorarioDeVerao(int ano) {
  if (ano >= 2019) return TDateTime();
  if (ano == 2018) return PrimeiroDomingoDoMes(2018, 11);
  return TerceiroDomingoDoMes(ano, 10);
}

TDateTime FimHorarioDeVerao(int ano) {
  // 2019 still has an end because the season begun in 2018 runs into it, whereas
  // InicioHorarioDeVerao already returns zero for that year.
  if (ano > 2019) return TDateTime();
  const TDateTime terceiro = TerceiroDomingoDoMes(ano, 2);
  // Carnival is a Tuesday, so two days back is its Sunday. In 2015 that is 15 February, also the
  // third Sunday, and the end moves to 22 February.
  const double domingoDeCarnaval = DataCarnaval(ano).value - 2;
  return terceiro.value == domingoDeCarnaval ? TDateTime(terceiro.value + 7) : terceiro;
}

TDateTime DataCarnaval(int ano) { return TDateTime(DataPascoa(ano).value - 47); }

// Gauss's Easter rule with its constants for 1900 to 2099. For 2015, a is 1, b is 3, c is 6, d is
// 13 and e is 1; d plus e is 14, above 9, so Easter is 5 April.
TDateTime DataPascoa(int ano) {
  const int a = ano % 19, b = ano % 4, c = ano % 7;
  const int d = (19 * a + 24) % 30;
  const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
  if (d + e > 9) return TDateTime::Encode(ano, 4, d + e - 9);
  return TDateTime::Encode(ano, 3, d + e + 22);
}

TDateTime PrimeiroDomingoDoMes(int ano, int mes) {
  for (int dia = 1; dia <= 7; ++dia) {
    const double s = TDayCount::EncodeDate(ano, mes, dia);
    if (DiaDaSemana(s) == 1) return TDateTime(s);
  }
  return TDateTime();
}

TDateTime TerceiroDomingoDoMes(int ano, int mes) { return TDateTime(PrimeiroDomingoDoMes(ano, mes).value + 14); }

std::string DataHoraParaIso(TDateTime dataHora) {
  const auto p = dataHora.Parts();
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
  return b;
}

std::string DataHoraParaIsoComFuso(TDateTime dataHora, std::string_view fuso) {
  return DataHoraParaIso(dataHora) + std::string(fuso);
}

std::string DataHoraComFusoPorUF(TDateTime dataHora, std::string_view uf) {
  // The date itself picks the offset, so in tzPCN mode noon on 10 January 2018 in SP gives
  // "2018-01-10T12:00:00-02:00".
  return DataHoraParaIsoComFuso(dataHora, ObterFusoHorario(uf, dataHora));
}

std::string DataHoraComFusoPorCodigoUF(TDateTime dataHora, int codigoUF) {
  return DataHoraComFusoPorUF(dataHora, CodigoUFParaSigla(codigoUF));
}

TDateTime DataHoraEFusoPorUF(TDateTime dataHora, std::string_view uf, std::string& fuso) {
  fuso = ObterFusoHorario(uf, dataHora);
  return dataHora;
}

TDateTime DataHoraLocalPorUF(TDateTime dataHora, std::string_view uf) {
  (void)ObterFusoHorario(uf, dataHora);  // looked up, not applied: the date-time is already local
  return dataHora;
}

TDateTime DataHoraLocalPorCodigoUF(TDateTime dataHora, int codigoUF) {
  return DataHoraLocalPorUF(dataHora, CodigoUFParaSigla(codigoUF));
}

std::string DataHoraParaIsoUTC(TDateTime dataHora, std::string_view fuso, bool comMilissegundos) {
  std::string r = DataHoraParaIso(dataHora);
  if (comMilissegundos) {
    char b[8];
    std::snprintf(b, sizeof b, ".%03d", dataHora.Parts().millisecond);
    r += b;
  }
  // "Z" is merely appended; dataHora must already be in UTC when fuso is empty.
  return r + (fuso.empty() ? std::string("Z") : std::string(fuso));
}

bool EhFusoHorario(std::string_view s) {
  if (s.size() == 1) return s[0] == 'Z' || s[0] == 'z';
  // Checks the shape alone, so "+99:99" passes here and is turned down by ErroFusoHorario.
  if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return false;
  for (int i : {1, 2, 4, 5})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool TemFusoHorario(std::string_view s) {
  if (s.empty()) return false;
  // One character can match Z and nothing else; the six-character form is tried next. "2024-05-17"
  // ends in "-05-17", which has no colon, and so has no offset.
  if (EhFusoHorario(s.substr(s.size() - 1))) return true;
  return s.size() >= 6 && EhFusoHorario(s.substr(s.size() - 6));
}

std::string RemoverFusoHorario(std::string_view s) {
  std::string t = utf8::Aparar(s);
  if (!TemFusoHorario(t)) return t;
  if (t.back() == 'Z' || t.back() == 'z') {
    t.pop_back();
    return t;
  }
  const std::string fuso = t.substr(t.size() - 6);
  for (auto i = t.find(fuso); i != std::string::npos; i = t.find(fuso, i)) t.erase(i, fuso.size());
  return t;
}

int FusoHorarioParaMinutos(std::string_view s) {
  if (!TemFusoHorario(s)) return -1;
  const std::string t = utf8::Aparar(s);
  if (t.empty()) return -1;
  if (t.back() == 'Z' || t.back() == 'z') return 0;
  const std::string f = t.substr(t.size() - 6);
  const int minutos = ((f[1] - '0') * 10 + (f[2] - '0')) * 60 + (f[4] - '0') * 10 + (f[5] - '0');
  // The sign is turned round: the result is what must be added to local time to reach UTC, so
  // "-03:00" gives 180 and "+02:00" gives -120.
  return f[0] == '+' ? -minutos : minutos;
}

TDateTime AjustarFusoHorario(std::string_view fusoDado, TDateTime dataHora, bool paraLocal) {
  if (dataHora.IsZero()) dataHora = TDateTime(TDayCount::Now());
  const std::string fuso = fusoDado.empty() ? FusoHorarioSistema() : std::string(fusoDado);
  if (!detalhe::ErroFusoHorario(fuso).empty()) return TDateTime();
  const int minutos = FusoHorarioParaMinutos(DataHoraParaIso(dataHora) + fuso);
  // Rounding to whole milliseconds first makes the shift exact integer arithmetic. Noon with
  // "-03:00" has a delta of 180 * 60000 = 10800000, which gives 15:00 in UTC; with paraLocal the
  // same amount is taken off.
  const long long ms = std::llround(dataHora.value * kMsPorDia);
  const long long delta = static_cast<long long>(minutos) * 60000LL;
  return TDateTime(static_cast<double>(paraLocal ? ms - delta : ms + delta) / kMsPorDia);
}

TDateTime DataHoraLocalParaUTC(std::string_view fuso, TDateTime dataHora) {
  return AjustarFusoHorario(fuso, dataHora, false);
}

TDateTime UTCParaDataHoraLocal(std::string_view fuso, TDateTime dataHora) {
  return AjustarFusoHorario(fuso, dataHora, true);
}

}  // namespace dfe
