/*
 * Fixes how date texts are read and written. Parsing comes in several strengths: a tolerant one
 * that completes partial dates, a strict one that follows its format, and positional ones for
 * compact and ISO texts. Invalid input leads to EConvertError in some of them and to an empty
 * TDateTime or a default in others, so the routines are not interchangeable. Display formats and
 * working-day arithmetic follow. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "dfe/util/Datas.h"
#include "dfe/util/EConvertError.h"

using namespace dfe;

namespace {
// Builds expected values from numbers, so no parser under test takes part in its own check.
// Omitted time parts mean midnight.
TDateTime D(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return TDateTime::Encode(y, m, d, h, n, s); }
}  // namespace

TEST(Datas, TolerantParsing) {
  struct Caso {
    const char* texto;
    const char* formato;
    TDateTime esperado;
  } casos[] = {
      {"2024-05-10T14:30:00-03:00", "YYYY/MM/DD", D(2024, 5, 10, 14, 30)},  // offset dropped, not applied
      {"2024-05-10T14:30:00.123Z", "YYYY/MM/DD", D(2024, 5, 10, 14, 30)},
      {"2024-05-10T14:30:00+01:00", "YYYY/MM/DD", D(2024, 5, 10, 14, 30)},
      {"2024-05-10 14:30:00", "YYYY/MM/DD", D(2024, 5, 10, 14, 30)},
      {"2024-05-10", "YYYY/MM/DD", D(2024, 5, 10)},
      {"202405", "YYYY/MM/DD", D(2024, 5, 1)},
      {"20240510", "YYYY/MM/DD", D(2024, 5, 10)},
      {"2024-05", "YYYY/MM/DD", D(2024, 5, 1)},
      {"2024-5-9", "YYYY/MM/DD", D(2024, 5, 9)},
      {"0000-00-00", "YYYY/MM/DD", TDateTime()},
      {"", "YYYY/MM/DD", TDateTime()},
      {"10/05/24", "DD/MM/YYYY", D(2024, 5, 10)},
      {"05/2024", "DD/MM/YYYY", D(2024, 5, 1)},
      {"10-MAI-2024", "DD/MM/YYYY", D(2024, 5, 10)},
      {"10-may-2024", "DD/MM/YYYY", D(2024, 5, 10)},
      {"10-OCT-2024", "DD/MM/YYYY", D(2024, 10, 10)},
      {"10/05/2024 08:15", "DD/MM/YYYY", D(2024, 5, 10, 8, 15)},
      {"05/10/2024", "MM/DD/YYYY", D(2024, 5, 10)},
      {"1/5/2024", "DD/MM/YYYY", D(2024, 5, 1)},
  };
  // The format settles the order of the parts: 05/10/2024 is 10 May under MM/DD/YYYY. A missing
  // day becomes 1, the year 24 becomes 2024, month names may be Portuguese or English, and
  // fractions of a second are dropped.
  for (const auto& c : casos) EXPECT_EQ(TextoParaDataMesAno(c.texto, c.formato), c.esperado) << c.texto;
  // Being tolerant stops at impossible values: month 13, 30 February and hour 25 are refused, not
  // rolled over into the next unit.
  for (const char* ruim : {"2024-13-01", "abc", "2024-02-30", "2024-05-10T25:00:00"})
    EXPECT_THROW(TextoParaDataMesAno(ruim), EConvertError) << ruim;
}

TEST(Datas, StrictParsing) {
  // "0" and the empty text count as no date and do not raise an error.
  EXPECT_EQ(TextoParaDataHora("0"), TDateTime());
  EXPECT_EQ(TextoParaDataHora(""), TDateTime());
  EXPECT_EQ(TextoParaDataHora("10/05/2024 14:30:15"), D(2024, 5, 10, 14, 30, 15));
  EXPECT_EQ(TextoParaDataHora("10.05.2024"), D(2024, 5, 10));
  EXPECT_EQ(TextoParaDataHora("2024-05-10", "yyyy-mm-dd"), D(2024, 5, 10));
  EXPECT_EQ(TextoParaDataHora("10/05/2024 14:30:15-03:00"), D(2024, 5, 10, 14, 30, 15));
  EXPECT_THROW(TextoParaDataHora("amanhã"), EConvertError);
  EXPECT_THROW(TextoParaDataHora("31/02/2024"), EConvertError);
  EXPECT_THROW(TextoParaDataHora("10/05/2024 xx"), EConvertError);
  EXPECT_EQ(TextoParaDataHoraDef("amanhã", D(2000, 1, 1)), D(2000, 1, 1));
  // An empty text gives the default here, whereas TextoParaDataHora returns the empty date for it.
  EXPECT_EQ(TextoParaDataHoraDef("", D(2000, 1, 1)), D(2000, 1, 1));
  // Without a format the day comes first, so this is 1 February.
  EXPECT_EQ(TextoParaDataHoraDef("01/02/2003", D(2000, 1, 1)), D(2003, 2, 1));
}

TEST(Datas, HelperRewrites) {
  // Only the fraction is removed; the offset survives this step, unlike in the parsers above.
  EXPECT_EQ(NormalizarTextoDataHora("2024-05-10T14:30:00.5-03:00"), "2024/05/10 14:30:00-03:00");
  EXPECT_EQ(NormalizarDataBarras("5/6/24"), "05/06/2024");
  // Year-first input stays year-first and gains day 01, while a text without slashes passes
  // through unchanged.
  EXPECT_EQ(NormalizarDataBarras("2024/5"), "2024/05/01");
  EXPECT_EQ(NormalizarDataBarras("20240510"), "20240510");
  EXPECT_THROW(NormalizarDataBarras("aa/05/2024"), EConvertError);
  EXPECT_EQ(MesesPorNumeros("10-DEZ-2024"), "10-12-2024");
  EXPECT_EQ(MesesPorNumeros("10-dez-2024"), "10-dez-2024");  // compared with case
  EXPECT_EQ(NormalizarSeparadoresDataHora("10.05-2024 14:30:00Z", '/', ':'), "10/05/2024 14:30:00");
}

TEST(Datas, PositionalParsing) {
  EXPECT_EQ(TextoCompactoParaDataHora("20240510143005"), D(2024, 5, 10, 14, 30, 5));
  // Month 13 gives the empty date and no exception, so callers of the compact form have to test
  // for it.
  EXPECT_EQ(TextoCompactoParaDataHora("20241310143005"), TDateTime());
  EXPECT_EQ(TextoCompactoParaDataHora("20240510"), D(2024, 5, 10));
  EXPECT_EQ(TextoCompactoParaDataHora("xyz"), TDateTime());
  // In the usual TDateTime convention day zero is 30 December 1899, so this noon lies before zero
  // and must not be confused with the empty result.
  EXPECT_EQ(TextoCompactoParaDataHora("18991229120000"), D(1899, 12, 29, 12));
  EXPECT_EQ(IsoParaDataHora("2024-05-10T14:30:05.250"), TDateTime::Encode(2024, 5, 10, 14, 30, 5, 250));
  EXPECT_EQ(IsoParaDataHora("2024-05-10"), D(2024, 5, 10));
  EXPECT_EQ(IsoParaDataHora("1899-12-29T12:00:00"), D(1899, 12, 29, 12));
  // The ISO form does throw on an impossible date, unlike the compact one.
  EXPECT_THROW(IsoParaDataHora("2024-02-30T00:00:00"), EConvertError);
  EXPECT_THROW(IsoParaDataHora("abcd-05-10"), EConvertError);
}

TEST(Datas, DisplayFormatsAreFixed) {
  EXPECT_EQ(FormatarData(D(2024, 5, 10, 14, 30)), "10/05/2024");
  EXPECT_EQ(FormatarDataHora(D(2024, 5, 10, 14, 30)), "10/05/2024 14:30:00");
  // mm directly after hh means minutes, while m between the slashes is the month. Quoted text is
  // copied as it is, and single letters give no leading zero.
  EXPECT_EQ(FormatarDataHora(D(2024, 5, 10, 14, 7), "hh:mm 'h' d/m/yy"), "14:07 h 10/5/24");
  EXPECT_EQ(FormatarDataHora(TDateTime::Encode(2024, 5, 10, 1, 2, 3, 45), "yyyy-mm-dd hh:nn:ss.zzz"),
            "2024-05-10 01:02:03.045");
  // The time is cut off before formatting, so even a mask that asks for hours shows 00:00.
  EXPECT_EQ(FormatarData(D(2024, 5, 10, 14, 30), "yyyy-mm-dd hh:nn"), "2024-05-10 00:00");
  EXPECT_EQ(DataHoraParaTextoCompacto(D(2024, 5, 10, 14, 30, 5)), "20240510143005");
}

TEST(Datas, MondayToFriday) {
  const TDateTime sexta = D(2024, 5, 3), sabado = D(2024, 5, 4), segunda = D(2024, 5, 6);
  EXPECT_TRUE(EhDiaUtil(sexta));
  EXPECT_FALSE(EhDiaUtil(sabado));
  EXPECT_EQ(ContarDiasUteis(sexta, segunda), 1);
  // The start day is not counted and the end day is: 6, 7, 8, 9, 10 and 13 May make 6.
  EXPECT_EQ(ContarDiasUteis(sexta, D(2024, 5, 13)), 6);
  EXPECT_EQ(ContarDiasUteis(TDateTime(), segunda), 0);
  EXPECT_EQ(SomarDiasUteis(sexta, 1), segunda);
  EXPECT_EQ(SomarDiasUteis(sexta, -1), D(2024, 5, 2));
  EXPECT_EQ(SomarDiasUteis(sexta, 0), sexta);
  // Adding zero days still moves a Saturday forward to Monday, while a weekday stays where it is.
  EXPECT_EQ(SomarDiasUteis(sabado, 0), segunda);
  EXPECT_EQ(SomarDiasUteis(segunda, -1), sexta);
  EXPECT_EQ(SomarDiasUteis(sexta, 6), D(2024, 5, 13));
}
