/*
 * Checks how an offset such as -03:00 is chosen and joined to a date. The choice depends on a mode
 * held in one process-wide configuration object: the machine's zone, a table by state with the
 * former daylight saving rule, or a value set by hand. The free functions read that same object,
 * so each test has to set the mode it needs and the fixture resets it. The remaining tests cover
 * the calendar behind the rule, ISO texts, offsets found inside texts, and moves between local
 * time and UTC.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "dfe/base/EZORoException.h"
#include "dfe/util/FusoHorario.h"
#include "dfe/util/TTimeZoneConf.h"

using namespace dfe;

namespace {
TDateTime D(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
  return TDateTime::Encode(y, m, d, h, n, s, ms);
}

// Pins the machine's zone for one test and puts the process-wide setting back.
class Fuso : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "America/Sao_Paulo", 1);
    // The C library takes up a changed TZ variable reliably only after tzset, so the two calls
    // belong together.
    tzset();
    ConfiguracaoFusoHorario().SetModoDeteccao(tzSistema);
  }
  void TearDown() override {
    // Going back to the system mode also empties an offset set by hand, so nothing carries over to
    // the next test.
    ConfiguracaoFusoHorario().SetModoDeteccao(tzSistema);
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
  }
};
}  // namespace

TEST_F(Fuso, StateTableWithTheFormerDaylightSavingRule) {
  // Without this the fixture's system mode would answer every row with the machine's offset.
  ConfiguracaoFusoHorario().SetModoDeteccao(tzPCN);
  // In January 2017 MT moves from -04:00 to -03:00 while AM stays at -04:00, because only some
  // states took part. State letters are matched with case: "sp" gets -03:00 on a date when "SP"
  // gets -02:00. An empty state follows the daylight saving rule as well.
  struct Caso {
    const char* uf;
    TDateTime quando;
    const char* fuso;
  } casos[] = {
      {"SP", D(2018, 12, 1), "-02:00"},         {"SP", D(2019, 3, 1), "-03:00"},
      {"AM", D(2017, 1, 10), "-04:00"},         {"MT", D(2017, 1, 10), "-03:00"},
      {"AC", D(2017, 1, 10), "-05:00"},         {"AC", D(2024, 6, 1), "-05:00"},
      {"BA", D(2017, 1, 10), "-03:00"},         {"91", D(2017, 1, 10), "-02:00"},
      {"90", D(2024, 1, 10), "-03:00"},         {"", D(2017, 1, 10), "-02:00"},
      {"sp", D(2018, 12, 1), "-03:00"},         {"EX", D(2018, 12, 1), "-03:00"},
      {"RR", D(2024, 1, 10), "-04:00"},         {"PE", D(2017, 1, 10), "-03:00"},
      // The last period ended at 17 February 2019 00:00.
      {"SP", D(2019, 2, 17), "-02:00"},         {"SP", D(2019, 2, 17, 0, 0, 1), "-03:00"},
      // 2018 started on 4 November, earlier years on the third Sunday of October.
      {"RJ", D(2018, 11, 3, 23, 59), "-03:00"}, {"RJ", D(2018, 11, 4), "-02:00"},
      {"RJ", D(2017, 10, 14), "-03:00"},        {"RJ", D(2017, 10, 15), "-02:00"},
      // 2012 ended one week after the third Sunday of February, which was carnival Sunday.
      {"PR", D(2012, 2, 25), "-02:00"},         {"PR", D(2012, 2, 26, 12), "-03:00"},
      {"SP", D(2025, 1, 10), "-03:00"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ObterFusoHorario(c.uf, c.quando), c.fuso) << c.uf << " " << c.quando.ToIso();
    // The clock time is not converted; the offset is only appended to it.
    EXPECT_EQ(DataHoraComFusoPorUF(c.quando, c.uf), DataHoraParaIso(c.quando) + c.fuso);
  }
  // The numeric codes lead to the same table: 35 gives the offset of SP and 12 that of AC.
  EXPECT_EQ(DataHoraComFusoPorCodigoUF(D(2018, 12, 1, 10), 35), "2018-12-01T10:00:00-02:00");
  EXPECT_EQ(DataHoraComFusoPorCodigoUF(D(2018, 12, 1, 10), 12), "2018-12-01T10:00:00-05:00");
}

TEST_F(Fuso, CalendarOfTheRule) {
  EXPECT_EQ(DataPascoa(2012), D(2012, 4, 8));
  EXPECT_EQ(DataPascoa(2024), D(2024, 3, 31));
  // Carnival Tuesday lies 47 days before Easter: 8 April 2012 less 47 days is 21 February.
  EXPECT_EQ(DataCarnaval(2012), D(2012, 2, 21));
  // The third Sunday of February 2012 is the 19th, two days before carnival Tuesday, so the end
  // moves on by 7 days to the 26th.
  EXPECT_EQ(FimHorarioDeVerao(2012), D(2012, 2, 26));
  EXPECT_EQ(FimHorarioDeVerao(2019), D(2019, 2, 17));
  // An empty date means that no period ended in that year; the start function answers the same way
  // for 2019.
  EXPECT_EQ(FimHorarioDeVerao(2020), TDateTime());
  EXPECT_EQ(InicioHorarioDeVerao(2018), D(2018, 11, 4));
  EXPECT_EQ(InicioHorarioDeVerao(2017), D(2017, 10, 15));
  EXPECT_EQ(InicioHorarioDeVerao(2019), TDateTime());
  // September 2024 begins on a Sunday, the case where a search starting after day 1 would be a
  // week late. The third Sunday is then 1 + 14 = 15.
  EXPECT_EQ(PrimeiroDomingoDoMes(2024, 9), D(2024, 9, 1));
  EXPECT_EQ(TerceiroDomingoDoMes(2024, 9), D(2024, 9, 15));
}

TEST_F(Fuso, SystemModeUsesTheMachinesZoneNow) {
  EXPECT_EQ(FusoHorarioSistema(), "-03:00");
  // State and date are both ignored in this mode: the table would give -05:00 for AC, and the zone
  // itself was at -02:00 on that summer day.
  EXPECT_EQ(ObterFusoHorario("AC", D(2017, 1, 10)), "-03:00");
  // A zone with half an hour in its offset checks that minutes are carried and that the plus sign
  // is written.
  setenv("TZ", "Asia/Kolkata", 1);
  tzset();
  EXPECT_EQ(FusoHorarioSistema(), "+05:30");
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(FusoHorarioSistema(), "+00:00");
}

TEST_F(Fuso, ManualModeAndItsChecks) {
  TTimeZoneConf& conf = ConfiguracaoFusoHorario();
  conf.SetModoDeteccao(tzManual);
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");  // entering the mode fills in the machine's offset
  conf.SetTimeZoneStr("-02:30");
  // The value set by hand applies whatever the state.
  EXPECT_EQ(DataHoraComFusoPorUF(D(2024, 5, 10, 14, 30), "AM"), "2024-05-10T14:30:00-02:30");

  // The checks run in a fixed order, length, sign, colon, hour and minute, and the first one
  // broken supplies the message. Thus "-033:0" passes the length check with six characters and
  // fails on the fourth.
  struct Caso {
    const char* texto;
    const char* mensagem;
  } ruins[] = {
      {"-03:0", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {"003:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
      {"-033:0", "Quarto caractere deve ser \":\". Ex: -03:00"},
      {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-0a:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
      // Six characters, more bytes: the rules count characters.
      {"ã03:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
      {"\u201303:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},  // en dash, three bytes
      {"-03\uFF1A00", "Quarto caractere deve ser \":\". Ex: -03:00"},       // full-width colon
      {"-0é:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
      {"-03:0é", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
      {"-03:00é", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
      {"ã3:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},  // six bytes, five characters
  };
  for (const auto& c : ruins) {
    try {
      conf.SetTimeZoneStr(c.texto);
      ADD_FAILURE() << c.texto << " accepted";
    } catch (const EZORoException& e) {
      EXPECT_EQ(e.Message(), c.mensagem) << c.texto;
    }
    // A refused text leaves the earlier value in force.
    EXPECT_EQ(conf.TimeZoneStr(), "-02:30");
  }
  // Both ends of the hour range are themselves accepted.
  conf.SetTimeZoneStr("-11:00");
  EXPECT_EQ(conf.TimeZoneStr(), "-11:00");
  conf.SetTimeZoneStr("+14:00");
  EXPECT_EQ(conf.TimeZoneStr(), "+14:00");
  // A blank text does not clear the offset in manual mode but brings back the machine's own.
  conf.SetTimeZoneStr("   ");
  EXPECT_EQ(conf.TimeZoneStr(), "-03:00");

  conf.SetModoDeteccao(tzSistema);
  EXPECT_EQ(conf.TimeZoneStr(), "");
  // Outside manual mode the setter has no effect and raises no error.
  conf.SetTimeZoneStr("-03:00");
  EXPECT_EQ(conf.TimeZoneStr(), "");

  TTimeZoneConf outra;
  // The mode has to come before the text, because entering manual mode fills in the machine's
  // offset and would replace a value set earlier.
  outra.SetModoDeteccao(tzManual);
  outra.SetTimeZoneStr("+01:00");
  conf.Assign(outra);
  EXPECT_EQ(conf.ModoDeteccao(), tzManual);
  // conf is a reference to the shared object, so the assigned settings reach the free functions at
  // once.
  EXPECT_EQ(ObterFusoHorario("SP", D(2024, 1, 1)), "+01:00");
}

TEST_F(Fuso, IsoTexts) {
  // Milliseconds are cut, not rounded: 9.999 seconds stays at 09.
  EXPECT_EQ(DataHoraParaIso(D(2024, 2, 29, 8, 5, 9, 999)), "2024-02-29T08:05:09");
  EXPECT_EQ(DataHoraParaIsoComFuso(D(2024, 5, 10, 14, 30), "-03:00"), "2024-05-10T14:30:00-03:00");
  // The name suggests a conversion, but the hour stays at 14 and Z is simply appended. A given
  // offset takes the place of the Z.
  EXPECT_EQ(DataHoraParaIsoUTC(D(2024, 5, 10, 14, 30, 1, 20)), "2024-05-10T14:30:01Z");
  EXPECT_EQ(DataHoraParaIsoUTC(D(2024, 5, 10, 14, 30, 1, 20), "", true), "2024-05-10T14:30:01.020Z");
  EXPECT_EQ(DataHoraParaIsoUTC(D(2024, 5, 10, 14, 30, 1, 20), "-03:00"), "2024-05-10T14:30:01-03:00");
  std::string fuso;
  // The date comes back unchanged and the offset is delivered through the last parameter.
  EXPECT_EQ(DataHoraEFusoPorUF(D(2024, 5, 10), "SP", fuso), D(2024, 5, 10));
  EXPECT_EQ(fuso, "-03:00");
  EXPECT_EQ(DataHoraLocalPorCodigoUF(D(2024, 5, 10, 9), 13), D(2024, 5, 10, 9));
}

TEST_F(Fuso, OffsetsInsideTexts) {
  struct Caso {
    const char* texto;
    bool tem;
    // Minutes to add to the local time to reach UTC, so the sign is the reverse of the text:
    // -03:00 gives 180 and +01:00 gives -60. Without an offset the result is -1, while Z gives 0.
    int minutos;
    const char* semFuso;
  } casos[] = {
      {"2024-05-10T14:30:00-03:00", true, 180, "2024-05-10T14:30:00"},
      {"2024-05-10T14:30:00+01:00", true, -60, "2024-05-10T14:30:00"},
      {"2024-05-10T14:30:00Z", true, 0, "2024-05-10T14:30:00"},
      {"2024-05-10T14:30:00z", true, 0, "2024-05-10T14:30:00"},
      {"2024-05-10T14:30:00", false, -1, "2024-05-10T14:30:00"},
      {" 2024-05-10 ", false, -1, "2024-05-10"},
      {"", false, -1, ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TemFusoHorario(c.texto), c.tem) << c.texto;
    EXPECT_EQ(FusoHorarioParaMinutos(c.texto), c.minutos) << c.texto;
    // Surrounding blanks are removed as well, and the "-10" that ends a plain date is not mistaken
    // for an offset.
    EXPECT_EQ(RemoverFusoHorario(c.texto), c.semFuso) << c.texto;
  }
  EXPECT_TRUE(EhFusoHorario("z"));
  EXPECT_FALSE(EhFusoHorario("-0300"));
  EXPECT_FALSE(EhFusoHorario("-03:0a"));
}

TEST_F(Fuso, MovesBetweenLocalAndUtc) {
  // The offset is subtracted: 21:30 plus 3 hours falls at 00:30 on the next day. With +05:30,
  // further down, 03:00 goes back across the new year to 21:30.
  EXPECT_EQ(DataHoraLocalParaUTC("-03:00", D(2024, 1, 1, 21, 30)), D(2024, 1, 2, 0, 30));
  EXPECT_EQ(UTCParaDataHoraLocal("-03:00", D(2024, 1, 2, 0, 30)), D(2024, 1, 1, 21, 30));
  EXPECT_EQ(DataHoraLocalParaUTC("+05:30", D(2024, 1, 1, 3)), D(2023, 12, 31, 21, 30));
  EXPECT_EQ(DataHoraLocalParaUTC("", D(2024, 1, 1, 12)), D(2024, 1, 1, 15));  // the machine's offset
  // A malformed or out-of-range offset gives the empty date here, whereas the configuration setter
  // throws.
  EXPECT_EQ(AjustarFusoHorario("-0300", D(2024, 1, 1), false), TDateTime());
  EXPECT_EQ(AjustarFusoHorario("+15:00", D(2024, 1, 1), false), TDateTime());
  EXPECT_FALSE(AjustarFusoHorario("-03:00", TDateTime(), true).IsZero());  // 0 stands for now
}
