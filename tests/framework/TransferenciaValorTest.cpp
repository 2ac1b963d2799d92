/*
 * Checks how values move from database fields and variants into entity properties, and how they
 * are read back out. Each test takes property metadata from TTodos or builds it in place, applies
 * one transfer function to a local entity and inspects the member. The null rules differ by
 * function and by property kind: a plain member may be kept, cleared or zeroed, while a Nullable
 * loses its value. The last test covers the strict conversion of text to integers that variants
 * and fields share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "CampoMemoria.h"
#include "EntidadesTeste.h"
#include "framework/TransferenciaValor.h"
#include "framework/TextoHelper.h"

using namespace vx;
using namespace teste;

namespace {
// The lookup result is dereferenced unchecked, so the name must be one that TTodos registers.
const TPropriedade& P(const char* nome) { return *TTodos::VxTipo().Propriedade(nome); }
double Dia(int y, int m, int d) { return TDayCount::EncodeDate(y, m, d); }
}  // namespace

TEST(SetValueFromField, PlainInteger) {
  // Text that cannot be read as a number writes 0 instead of keeping the old value. A leading
  // blank is accepted but a trailing one is not: " 12" gives 12, "12 " gives 0.
  struct Case { TFieldType tipo; TVariant valor; int32_t esperado; } cases[] = {
      {TFieldType::ftInteger, TVariant::Null(), 99},  // null leaves it untouched
      {TFieldType::ftString, TVariant("  "), 99},     // blank text leaves it untouched
      {TFieldType::ftString, TVariant("12"), 12},
      {TFieldType::ftString, TVariant(" 12"), 12},
      {TFieldType::ftString, TVariant("12 "), 0},
      {TFieldType::ftString, TVariant("1x"), 0},
      {TFieldType::ftInteger, TVariant(int32_t(7)), 7},
      {TFieldType::ftLargeint, TVariant(int64_t(8)), 8},
  };
  for (const auto& c : cases) {
    TTodos t;
    // 99 appears in no input, so a property left alone can be told from one that was set to 0.
    t.Inteiro = 99;
    SetValueFromField(P("Inteiro"), true, CampoMemoria("inteiro", c.tipo, c.valor), t);
    EXPECT_EQ(t.Inteiro, c.esperado) << c.valor.ToText();
  }
}

TEST(SetValueFromField, PlainBoolean) {
  // Only null, empty text, "0" and "false" in either case read as false here. Other text reads as
  // true, even "N".
  struct Case { TVariant valor; bool esperado; } cases[] = {
      {TVariant::Null(), false}, {TVariant("0"), false}, {TVariant("false"), false}, {TVariant("FALSE"), false},
      {TVariant("N"), true}, {TVariant("1"), true}, {TVariant(""), false}, {TVariant(true), true}};
  for (const auto& c : cases) {
    TTodos t;
    // The member starts at the opposite of the expected value, so a row passes only if the call
    // really writes. Null therefore writes false, unlike the integer rule, which keeps the old
    // value.
    t.Logico = !c.esperado;
    SetValueFromField(P("Logico"), true, CampoMemoria("logico", TFieldType::ftString, c.valor), t);
    EXPECT_EQ(t.Logico, c.esperado) << c.valor.ToText();
  }
}

TEST(SetValueFromField, PlainTextFloatAndDate) {
  TTodos t;
  // Null clears a text property, so the earlier "x" must disappear.
  t.Texto = "x";
  SetValueFromField(P("Texto"), true, CampoMemoria("texto", TFieldType::ftString, TVariant::Null()), t);
  EXPECT_EQ(t.Texto, "");
  // A date property keeps the time part of a date-time column.
  double momento = Dia(2024, 5, 6) + TDayCount::EncodeTime(10, 0, 0);
  SetValueFromField(P("Data"), true, CampoMemoria("data", TFieldType::ftDateTime, TVariant(TDateTime(momento))), t);
  EXPECT_EQ(t.Data.value, momento);
  // A null field leaves a plain float as it was. SetValueFromVariant follows another rule and
  // zeroes it.
  t.Real = 3;
  SetValueFromField(P("Real"), true, CampoMemoria("real", TFieldType::ftFloat, TVariant::Null()), t);
  EXPECT_EQ(t.Real, 3);
  SetValueFromField(P("Real"), true, CampoMemoria("real", TFieldType::ftFloat, TVariant(2.5)), t);
  EXPECT_EQ(t.Real, 2.5);
  // The raw form of Currency counts ten-thousandths, so 12.34 is 123400.
  SetValueFromField(P("Valor"), true, CampoMemoria("valor", TFieldType::ftBCD, TVariant(12.34)), t);
  EXPECT_EQ(t.Valor, Currency::FromRaw(123400));
}

TEST(SetValueFromField, Nullables) {
  TTodos t;
  // A null field removes the value of a Nullable, where a plain integer would keep its 5.
  t.NInteiro = 5;
  SetValueFromField(P("NInteiro"), true, CampoMemoria("ninteiro", TFieldType::ftInteger, TVariant::Null()), t);
  EXPECT_FALSE(t.NInteiro.HasValue());
  SetValueFromField(P("NInteiro"), true, CampoMemoria("ninteiro", TFieldType::ftInteger, TVariant(int32_t(0))), t);
  EXPECT_TRUE(t.NInteiro.HasValue());
  EXPECT_TRUE(IsNullOrEmptyValue(P("NInteiro"), t));  // a present 0 still counts as empty

  // Text columns accept the day-first and the year-first layout. Text that fits neither still
  // leaves the Nullable with a value, so bad input is not the same as null.
  struct Case { TFieldType tipo; TVariant valor; double esperado; } datas[] = {
      {TFieldType::ftString, TVariant("06/05/2024"), Dia(2024, 5, 6)},
      {TFieldType::ftString, TVariant("2024-05-06 10:11:12"), Dia(2024, 5, 6) + TDayCount::EncodeTime(10, 11, 12)},
      {TFieldType::ftString, TVariant("abc"), 0},  // a present value 0
      {TFieldType::ftDate, TVariant(TDateTime(Dia(2020, 1, 2))), Dia(2020, 1, 2)},
  };
  for (const auto& c : datas) {
    SetValueFromField(P("NData"), true, CampoMemoria("ndata", c.tipo, c.valor), t);
    EXPECT_TRUE(t.NData.HasValue());
    EXPECT_EQ(t.NData.Value().value, c.esperado) << c.valor.ToText();
  }
}

TEST(SetValueFromField, FotoByteaAndPfx) {
  // Both properties are built here over the same Texto member and differ only in their attribute,
  // which decides how the blob is stored: FotoBytea writes base64, PfxPg copies the raw bytes.
  TPropriedade foto = Prop<&TTodos::Texto>("Texto", Campo("texto"), FotoBytea{});
  TPropriedade pfx = Prop<&TTodos::Texto>("Texto", Campo("texto"), PfxPg{});
  TTodos t;
  // The byte 0xFF is not valid UTF-8, so it shows that the bytes are not converted as text on the
  // way.
  CampoMemoria blob("texto", TFieldType::ftBlob, TVariant(TVariant::Bytes{'a', 'b', 'c', 0xFF}));
  SetValueFromField(foto, true, blob, t);
  EXPECT_EQ(t.Texto, "YWJj/w==");
  SetValueFromField(pfx, true, blob, t);
  EXPECT_EQ(t.Texto, std::string("abc\xFF"));
  // Resetting to "x" keeps the next check from passing on the value left by the previous call.
  t.Texto = "x";
  SetValueFromField(pfx, false, blob, t);  // PfxPg does not count in MySQL: plain text rule
  EXPECT_EQ(t.Texto, std::string("abc\xFF"));
  SetValueFromField(foto, true, CampoMemoria("texto", TFieldType::ftBlob, TVariant::Null()), t);
  EXPECT_EQ(t.Texto, "");
}

TEST(SetValueFromVariant, ByKind) {
  TTodos t;
  // Null has three outcomes for plain members in this test: the integer keeps 4, the text is
  // cleared and the float goes to 0.
  t.Inteiro = 4;
  SetValueFromVariant(P("Inteiro"), TVariant::Null(), t);
  EXPECT_EQ(t.Inteiro, 4);
  t.Texto = "x";
  SetValueFromVariant(P("Texto"), TVariant::Null(), t);
  EXPECT_EQ(t.Texto, "");
  t.Real = 9;
  SetValueFromVariant(P("Real"), TVariant::Null(), t);
  EXPECT_EQ(t.Real, 0);
  // 3000000000 is above the int32 limit of 2147483647, so a path that narrowed to 32 bits would
  // fail, for the number and for the text alike.
  SetValueFromVariant(P("Grande"), TVariant(int64_t(3000000000LL)), t);
  EXPECT_EQ(t.Grande, 3000000000LL);
  SetValueFromVariant(P("Grande"), TVariant("3000000000"), t);
  EXPECT_EQ(t.Grande, 3000000000LL);
  SetValueFromVariant(P("Momento"), TVariant("2026-03-05 14:07:09"), t);
  EXPECT_EQ(DateTimeToText(t.Momento.value, true), "2026-03-05 14:07:09");
  // The text is taken as base64 and stored decoded, so "YWJj" becomes the three bytes of "abc".
  SetValueFromVariant(P("Foto"), TVariant("YWJj"), t);
  EXPECT_EQ(t.Foto.ToBytes(), (std::vector<uint8_t>{'a', 'b', 'c'}));
  SetValueFromVariant(P("NInteiro"), TVariant(int32_t(6)), t);
  EXPECT_EQ(t.NInteiro, Nullable<int32_t>(6));
  // A default-constructed variant also removes the value of a Nullable.
  SetValueFromVariant(P("NInteiro"), TVariant(), t);
  EXPECT_FALSE(t.NInteiro.HasValue());
  // An enum property takes the ordinal, here 2 for Vermelho.
  SetValueFromVariant(P("Cor"), TVariant(int32_t(2)), t);
  EXPECT_EQ(t.Cor, TCor::Vermelho);
}

TEST(SetValueFromVariant, WrapsErrorsWithPropertyName) {
  TTodos t;
  try {
    // Unlike SetValueFromField, which reads unknown text as true, this function rejects text that
    // is not a boolean.
    SetValueFromVariant(P("Logico"), TVariant("talvez"), t);
    FAIL();
  } catch (const EvxException& e) {
    // rfind with start 0 returns 0 only when the message begins with this prefix. What follows the
    // line break is left open, so the wording of the inner error may change.
    EXPECT_EQ(std::string(e.what()).rfind("Erro no SetValue() da propriedade [Logico]\r\n", 0), 0u) << e.what();
  }
}

TEST(SetNullableFromVariant, DatesGoThroughText) {
  TTodos t;
  SetNullableFromVariant(P("NData"), t, TValorTipo::TDate, TVariant("05/03/2026"));
  EXPECT_EQ(t.NData.Value().value, Dia(2026, 3, 5));
  // Month and day without leading zeros do not fit the layout, so the result is a present 0, not
  // an empty Nullable.
  SetNullableFromVariant(P("NData"), t, TValorTipo::TDate, TVariant("2026-3-5"));
  EXPECT_TRUE(t.NData.HasValue());
  EXPECT_EQ(t.NData.Value().value, 0);
  SetNullableFromVariant(P("NData"), t, TValorTipo::TDate, TVariant::Null());
  EXPECT_FALSE(t.NData.HasValue());
  // An identity that does not name the property's instance leaves it untouched.
  t.NInteiro = 3;
  // NInteiro holds an int32_t, so the Int64 identity does not match. The call then returns without
  // writing and without raising.
  SetNullableFromVariant(P("NInteiro"), t, TValorTipo::Int64, TVariant(int64_t(9)));
  EXPECT_EQ(t.NInteiro.Value(), 3);
}

TEST(GetValueUnwrapped, NullablesAndEmptiness) {
  TTodos t;
  // An empty Nullable reads as a null variant, whereas reading without an instance, further down,
  // gives an empty one. Callers can tell the two apart.
  EXPECT_TRUE(GetValueUnwrapped(P("NInteiro"), &t).IsNull());
  t.NInteiro = 5;
  TVariant v = GetValueUnwrapped(P("NInteiro"), &t);
  // ASSERT stops the test here, because the next line dereferences the pointer.
  ASSERT_NE(v.GetIf<int32_t>(), nullptr);
  EXPECT_EQ(*v.GetIf<int32_t>(), 5);
  EXPECT_TRUE(GetValueUnwrapped(P("Inteiro"), nullptr).IsEmpty());

  // Zero counts as empty for numbers and dates, but a plain false does not. Foto is reported as
  // not empty although nothing was assigned to it.
  struct Case { const char* prop; bool vazio; } cases[] = {
      {"NTexto", true}, {"NLogico", true}, {"Logico", false}, {"Texto", true}, {"Data", true}, {"Real", true},
      {"Foto", false}};
  for (const auto& c : cases) EXPECT_EQ(IsNullOrEmptyValue(P(c.prop), t), c.vazio) << c.prop;
  // IsNullableEmpty looks past presence: a present empty text is still empty.
  t.NTexto = "";
  t.NLogico = false;
  EXPECT_TRUE(IsNullableEmpty(P("NTexto"), t));
  EXPECT_FALSE(IsNullableEmpty(P("NLogico"), t));  // False is a value
  EXPECT_FALSE(IsNullableEmpty(P("Texto"), t));    // not a Nullable
}

// A text becomes an integer only when it writes a whole number in range; the
// field's own readers then say which field it was.
TEST(IntegerFromText, WholeNumbersOnly) {
  // A comma works as the decimal mark just like a dot, but there is no thousands separator, so
  // "2,00" is 2 and "1.000,00" is refused. The largest and smallest int64 values are accepted, and
  // one step beyond either is refused.
  struct Case { const char* texto; std::optional<int64_t> esperado; } cases[] = {
      {"12", 12}, {" 12", 12}, {"+12", 12}, {"2.00", 2}, {"-7.0", -7}, {"2,00", 2}, {"-0", 0},
      {"1.5", std::nullopt}, {"2.5", std::nullopt}, {"0.1", std::nullopt}, {"1e300", std::nullopt},
      {"9223372036854775808", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt}, {"x", std::nullopt},
      // Exact past 2^53, never rounded through a double; a fraction written
      // with zeros only, one sign, no exponent.
      {"9007199254740993", 9007199254740993}, {"9007199254740993.0", 9007199254740993},
      {"-9007199254740993,00", -9007199254740993}, {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN}, {"-9223372036854775809", std::nullopt},
      {"900719925474993,9930", std::nullopt}, {"9007199254740993.5", std::nullopt},
      {"+-9", std::nullopt}, {"-+9", std::nullopt}, {"--9", std::nullopt}, {"1e3", std::nullopt},
      {"2.", std::nullopt}, {".0", std::nullopt}, {"1.000,00", std::nullopt}, {"1 000", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texto);
    const CampoMemoria campo("quantidade", TFieldType::ftString, TVariant(c.texto));
    // A readable text must give the same number through the variant and through the field.
    if (c.esperado) {
      EXPECT_EQ(TVariant(c.texto).ToInt64(), *c.esperado);
      EXPECT_EQ(campo.AsLargeInt(), *c.esperado);
      continue;
    }
    EXPECT_THROW((void)TVariant(c.texto).ToInt64(), EVariantError);
    // The 32-bit and the 64-bit reader must both refuse the text and both put the field name at
    // the start of the message.
    for (const bool largo : {false, true}) {
      try {
        if (largo) (void)campo.AsLargeInt();
        else (void)campo.AsInteger();
        ADD_FAILURE() << "read as a number";
      } catch (const EVariantError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("field \"quantidade\": ", 0), 0u) << e.what();
      }
    }
  }
  // A number, unlike a text, is rounded to the nearest integer, within range.
  EXPECT_EQ(TVariant(2.5).ToInt64(), 2);
  // The tie 2.5 above gives 2, not 3, and 1.6 gives 2, so the fraction is not simply cut off.
  EXPECT_EQ(TVariant(1.6).ToInt32(), 2);
  // 1e300 and NaN have no int64 value and 3e9 is above the int32 maximum. Converting such doubles
  // with a plain cast is undefined in C++, so they must raise first.
  EXPECT_THROW((void)TVariant(1e300).ToInt64(), EVariantError);
  EXPECT_THROW((void)TVariant(std::nan("")).ToInt64(), EVariantError);
  EXPECT_THROW((void)TVariant(3e9).ToInt32(), EVariantError);
}
