/*
 * Checks the framework's text helpers: SQL escaping, truncation, last-position search, date text
 * in both directions, gzip with base64, and lower-casing. Several tests feed a table of inputs to
 * one call and print the input when a row fails. Date values are doubles built by adding a day
 * count and a time fraction, then compared with the text or parsed back from it. The regional
 * format is state shared between calls, so a test that changes it has to put the old settings
 * back.
 */
#include <gtest/gtest.h>

#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "platform/types/TDateTime.h"

using namespace vx;

TEST(TextoHelper, EscapeSqlText) {
  // A quote turns into a space instead of being doubled, while a backslash is doubled. The third
  // row holds both, so it comes out as two backslashes and a space.
  struct Case { const char* in; const char* out; } cases[] = {
      {"O'Brien", "O Brien"}, {"a\\b", "a\\\\b"}, {"\\'", "\\\\ "}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(EscapeSqlText(c.in), c.out) << c.in;
}

TEST(TextoHelper, TruncateTextCountsCharacters) {
  // A zero or negative count gives empty text, and a count beyond the end returns the whole text.
  // In UTF-8 the first two characters of "ação" take three bytes, so cutting by bytes would split
  // the "ç".
  struct Case { const char* in; int n; const char* out; } cases[] = {
      {"abcdef", 3, "abc"}, {"abcdef", 0, ""}, {"abcdef", -2, ""}, {"abcdef", 10, "abcdef"},
      {"ação", 2, "aç"}, {"ÇÃO", 1, "Ç"}};
  for (const auto& c : cases) EXPECT_EQ(TruncateText(c.in, c.n), c.out) << c.in << " " << c.n;
}

TEST(TextoHelper, LastPosText) {
  // Positions start at 1, and 0 means not found, which is also the answer for an empty search
  // text. Matches may overlap: "aa" is last found in "aaa" at 2.
  struct Case { const char* sub; const char* s; int pos; } cases[] = {
      {"ab", "xABab", 4}, {"aa", "aaa", 2}, {"é", "É", 0}, {"", "abc", 0}, {"z", "abc", 0},
      {"b", "çab", 3},  // positions count characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(LastPosText(c.sub, c.s), c.pos) << c.sub << " in " << c.s;
}

TEST(TextoHelper, DateTimeToText) {
  double dia = TDayCount::EncodeDate(2024, 5, 6);
  // The 345 milliseconds must not show up in any text expected below.
  double comHora = dia + TDayCount::EncodeTime(10, 11, 12, 345);
  EXPECT_EQ(DateTimeToText(0, true), "");
  EXPECT_EQ(DateTimeToText(dia, true), "2024-05-06");
  EXPECT_EQ(DateTimeToText(comHora, true), "2024-05-06 10:11:12");
  EXPECT_EQ(DateTimeToText(comHora, false), "06/05/2024 10:11:12");
  // Years of fewer digits keep four; the time takes the regional separator.
  EXPECT_EQ(DateTimeToText(TDayCount::EncodeDate(1, 1, 1), true), "0001-01-01");
  EXPECT_EQ(DateTimeToText(TDayCount::Compose(TDayCount::EncodeDate(99, 12, 31), TDayCount::EncodeTime(0, 0, 1, 0)), true),
            "0099-12-31 00:00:01");
  // The result is taken while the dot separator is active and the saved settings return before the
  // check, because the append below expects colons again.
  const TFormatSettings antes = FormatoRegional();
  TFormatSettings pontos = antes;
  pontos.TimeSeparator = '.';
  DefineFormatoRegional(pontos);
  const std::string comPontos = DateTimeToText(comHora, true);
  DefineFormatoRegional(antes);
  EXPECT_EQ(comPontos, "2024-05-06 10.11.12");
  std::string anexado = "em ";
  AppendDateTimeText(anexado, comHora, true);
  EXPECT_EQ(anexado, "em 2024-05-06 10:11:12");
}

TEST(TextoHelper, TextToDateTime) {
  double dia = TDayCount::EncodeDate(2024, 5, 6);
  double comHora = dia + TDayCount::EncodeTime(10, 11, 12);
  // Text that fits no layout gives 0. A valid date with an impossible hour such as 25 keeps the
  // date alone. In the last row the day is -1 and 06:00 is 0.25 of a day, and the fraction is
  // added to the magnitude, giving -1.25 and not -0.75.
  struct Case { const char* text; double value; } cases[] = {
      {"2024-05-06T10:11:12", comHora},  // separators are not examined
      {"2024-05-06 10:11:12.789", comHora},  // milliseconds dropped
      {"2024-05-06", dia},
      {"06/05/2024", dia},
      {"06/05/2024 10:11:12", comHora},
      {"06/05/2024 10:11", dia},  // no seconds: the date-only layout wins
      {"6/5/2024", 0},
      {"2024-13-01", 0},
      {"2024-3-5", 0},
      {"2024-05-06 25:00:00", dia},
      {"", 0},
      {"abc", 0},
      {"1899-12-29 06:00:00", -1.25},  // before the epoch day the time still counts forward
  };
  for (const auto& c : cases) EXPECT_EQ(TextToDateTime(c.text), c.value) << c.text;
}

TEST(TextoHelper, GzipBase64) {
  std::string texto = "Conhecimento de transporte: ação, preço, çã {\"a\":1}";
  std::string z = TextToGzipBase64(texto);
  // Gzip data starts with the bytes 1F 8B 08, which base64 writes as "H4sI".
  EXPECT_EQ(z.substr(0, 4), "H4sI");
  EXPECT_EQ(z.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  EXPECT_EQ(GzipBase64ToText(z), texto);
  // Text that was never compressed passes through unchanged.
  for (const char* plano : {"palavra", "{\"codcte\":5}", "", "abcd"}) EXPECT_EQ(GzipBase64ToText(plano), plano);
  EXPECT_EQ(GzipBase64ToText(TextToGzipBase64("")), "");
}

TEST(TextoHelper, LowerCase) {
  EXPECT_EQ(LowerCase("TipoNomenclatura"), "tiponomenclatura");
  EXPECT_EQ(LowerCase("AÇÃO É"), "ação é");
}

TEST(FormatoData, RegionalTextRoundTrips) {
  double v = TDayCount::EncodeDate(2026, 3, 5) + TDayCount::EncodeTime(14, 7, 9);
  std::string s = DateTimeToStr(v, FormatoRegional());
  EXPECT_EQ(s, "05/03/2026 14:07:09");
  double lido = 0;
  ASSERT_TRUE(TryStrToDateTime(s, lido, FormatoRegional()));
  // The parsed value is compared through its text, so the check does not hang on the last bits of
  // the double.
  EXPECT_EQ(DateTimeToStr(lido, FormatoRegional()), s);
  EXPECT_FALSE(TryStrToDateTime("31/02/2026", lido, FormatoRegional()));
}
