#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "framework/EJsonBrException.h"
#include "framework/JsonTexto.h"
#include "framework/TFormatSettings.h"
#include "framework/TJsonBrObject.h"
#include "framework/TJsonData.h"

using namespace vx;

TEST(JsonDocument, ParseAndPrint) {
  struct Case { const char* in; const char* printed; } cases[] = {
      {"{a:1,b=2}", R"({"a":1, "b":2})"},
      {"{a :1}", "null"},  // no blank allowed between an unquoted name and its colon
      {"{\"a\"=1}", "null"},  // "=" only after unquoted names
      {"{$x_1:true}", R"({"$x_1":true})"},
      {"[1, 2.5, -3e2, true, null, \"x\"]", R"([1, 2.5, -300, true, null, "x"])"},
      {"[1.0]", "[1]"},
      {"{\"a\":1} more words", R"({"a":1})"},
      {"{\"a\":1", "null"},
      {"{\"a\":1,\"a\":2}", R"({"a":1, "a":2})"},
      {"[\"\\u00e7\"]", "[\"\xC3\xA7\"]"},
      {"[\"\\u20ac\\ud83d\\ude00\"]", "[\"\xE2\x82\xAC\xF0\x9F\x98\x80\"]"},  // three and four bytes
      {"[\"\\u0001\\t\\/\"]", R"(["\u0001\t/"])"},
      {"{}", "{}"},
      {"[]", "[]"},
      {"", "null"},
      {"  null", "{}"},  // null reads as an object without members
      {"\"x\"", "null"},  // a scalar is no document
      {"5", "null"},
      {"[\"ab\\uZZZZ\"]", "null"},
      {"[\"ab\\u00e7", "null"},
      {"{\"a\": \"x}", "null"},
      {"[1,]", "null"},
      {"[-]", "null"},
      {"\r\n\t[ 1 ,\r\n 2 ]", "[1, 2]"},
      {"{\"o\":{\"p\":[{}]}}", R"({"o":{"p":[{}]}})"},
  };
  for (const auto& c : cases) {
    TJsonData d;
    d.Init(c.in);
    EXPECT_EQ(d.ToJson(), c.printed) << c.in;
  }
}

TEST(JsonDocument, ValueTypes) {
  TJsonData d;
  d.Init(R"([1, 2.5, -3e2, true, null, "x", 9007199254740993])");
  ASSERT_EQ(d.Count(), 7);
  const auto& v = d.Values();
  EXPECT_EQ(v[0].VarType(), TVariant::varInt64);
  EXPECT_EQ(v[1].VarType(), TVariant::varDouble);
  EXPECT_EQ(v[2].ToDouble(), -300);
  EXPECT_TRUE(v[3].IsBoolean());
  EXPECT_TRUE(v[4].IsNull());
  EXPECT_EQ(*v[5].AsString(), "x");
  EXPECT_EQ(*v[6].GetIf<int64_t>(), 9007199254740993LL);  // integers keep all 64 bits
}

TEST(JsonDocument, BrokenEscapeKeepsTextBeforeBackslash) {
  TVariant v = TJsonBrObject::JsonVariant("\"ab\\u00zz\"");
  ASSERT_NE(v.AsString(), nullptr);
  EXPECT_EQ(*v.AsString(), "ab");
}

TEST(JsonDocument, NamesAndAccessByName) {
  TJsonData d;
  d.Init(R"({"a":1,"a":2,"b":3})");
  EXPECT_EQ(d.NameIndex("a"), 0);
  EXPECT_EQ(d.NameIndex("A"), -1);
  EXPECT_EQ(d.NameIndex("z"), -1);
  d.SetValue("a", TVariant("novo"));
  d.SetValue("c", TVariant(true));
  EXPECT_EQ(d.ToJson(), R"({"a":"novo", "a":2, "b":3, "c":true})");
  ASSERT_NE(d.Value("b"), nullptr);
  *d.Value("b") = TVariant::Null();
  EXPECT_EQ(d.ToJson(), R"({"a":"novo", "a":2, "b":null, "c":true})");
  EXPECT_EQ(d.Value("zz"), nullptr);
}

TEST(JsonDocument, Errors) {
  struct Case { std::function<void()> f; const char* msg; } cases[] = {
      {[] { TJsonData d; d.AddValue(TVariant(int32_t(1))); d.AddNameValue("x", TVariant()); }, "AddNameValue(x) over array"},
      {[] { TJsonData d; d.AddNameValue("x", TVariant()); d.AddValue(TVariant()); }, "AddValue() over object"},
      {[] { TJsonData d; d.Init("{}"); d.SetValue("", TVariant()); }, "Unexpected Value['']"},
      {[] { TVariant v(int32_t(1)); JsonSetByName(v, "a", TVariant()); }, "Unexpected Value[] access"},
  };
  for (const auto& c : cases) {
    try {
      c.f();
      ADD_FAILURE() << c.msg;
    } catch (const EJsonBrException& e) {
      EXPECT_STREQ(e.what(), c.msg);
    }
  }
}

TEST(JsonDocument, FromJsonAndCount) {
  TJsonData d;
  EXPECT_TRUE(d.FromJson("[1,2] rest"));
  EXPECT_EQ(d.Count(), 2);
  EXPECT_FALSE(d.FromJson("1"));
  EXPECT_EQ(JsonCount(TJsonBrObject::JsonVariant("{\"a\":1}")), 1);
  EXPECT_EQ(JsonCount(TVariant(int32_t(3))), 0);
  EXPECT_EQ(TJsonBrObject::JsonVariant({TVariant(int32_t(1)), TVariant("a")}).ToText(), R"([1, "a"])");
}

TEST(JsonDocument, ValueToJson) {
  struct Case { TVariant v; const char* text; } cases[] = {
      {TVariant::Null(), "null"},
      {TVariant(TDateTime(0)), "null"},
      {TVariant(TDateTime::Encode(2026, 3, 5)), "\"2026-03-05\""},
      {TVariant(TDateTime::Encode(2026, 3, 5, 1, 2, 3)), "\"2026-03-05 01:02:03\""},
      {TVariant(false), "false"},
      {TVariant(int64_t(-12)), "-12"},
      {TVariant(0.1), "0.1"},
      {TVariant(1e20), "1E20"},
      {TVariant(Currency::FromRaw(125000)), "12.5"},
      {TVariant("a\x1F"), "\"a\\u001F\""},
      {TVariant(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TJsonBrObject::ValueToJson(c.v), c.text) << c.text;
  EXPECT_EQ(TJsonBrObject::StringToJson("sem escape"), "\"sem escape\"");
  EXPECT_EQ(TJsonBrObject::StringToJson("\b\f\r"), "\"\\b\\f\\r\"");
}

TEST(JsonDocument, NestingDeeperThanTheLimitReadsAsUndefined) {
  // Parameters of the sync come from outside: a text of nothing but "[" must not
  // exhaust the stack, it is malformed like any other broken text.
  const auto nested = [](int depth, const char* open, const char* inner, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  struct Case {
    std::string text;
    bool readable;
  } cases[] = {
      {std::string(20000, '['), false},
      {nested(20000, "[", "1", "]"), false},
      {nested(20000, "{\"a\":", "1", "}"), false},
      {nested(20000, "[{a:", "1", "}]"), false},
      {nested(100, "[", "1", "]"), true},
      {nested(512, "[", "1", "]"), true},
      {nested(513, "[", "1", "]"), false},
      {nested(256, "[{\"a\":", "1", "}]"), true},
      {nested(100, "{\"a\":", "[]", "}"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12) + " ... " + std::to_string(c.text.size()) + " bytes");
    TJsonData d;
    d.Init(c.text);
    EXPECT_EQ(d.Kind() != TJsonTypeKind::jtkUndefined, c.readable);
    if (c.readable) {
      EXPECT_EQ(d.ToJson(), c.text);
    }
    TJsonData f;
    EXPECT_EQ(f.FromJson(c.text), c.readable);
    EXPECT_EQ(TJsonBrObject::JsonVariant(c.text).IsDocument(), c.readable);
  }
}

TEST(JsonDocument, DeepDocumentIsFreedWithoutDeepRecursion) {
  // Built in code, past any parse limit: freeing it must not recurse level by level.
  TJsonData d;
  d.AddValue(TVariant(int64_t(1)));
  for (int i = 0; i < 300000; ++i) {
    TJsonData outer;
    outer.AddValue(TVariant(std::move(d)));
    d = std::move(outer);
  }
  d.Clear();
  EXPECT_EQ(d.Kind(), TJsonTypeKind::jtkUndefined);
}

TEST(JsonDocument, NumbersAreValidJsonAndReadBackExactly) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {kNaN, "null"},
      {kInf, "null"},
      {-kInf, "null"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E308"},
      {-std::numeric_limits<double>::max(), "-1.7976931348623157E308"},
      {std::numeric_limits<double>::denorm_min(), nullptr},
      {std::numeric_limits<double>::min(), nullptr},
      {0.1 + 0.2, "0.30000000000000004"},
      // Values that 15 digits already carry keep their short text.
      {0.1, "0.1"},
      {1e20, "1E20"},
      {-2.5, "-2.5"},
      {123456789.125, "123456789.125"},
      {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& c : cases) {
    const std::string text = TJsonBrObject::ValueToJson(TVariant(c.v));
    SCOPED_TRACE(text);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    }
    TJsonData d;
    d.Init("[" + text + "]");
    ASSERT_EQ(d.Count(), 1) << "unreadable: " << text;
    if (std::isfinite(c.v)) {
      EXPECT_EQ(d.Values()[0].ToDouble(), c.v);
    } else {
      EXPECT_TRUE(d.Values()[0].IsNull());
    }
  }
}

namespace {
// The number rule spelled out the long way: 15 significant digits in the general
// format when they read back as the same double, else 16 when they do, else 17.
std::string NumeroPelaRegra(double v) {
  if (!std::isfinite(v)) return "null";
  for (int digitos = 15; digitos < 17; ++digitos) {
    const std::string t = FloatToStrGeral(v, FormatoEnUs(), digitos);
    double lido = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), lido);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size() && lido == v) return t;
  }
  return FloatToStrGeral(v, FormatoEnUs(), 17);
}
}  // namespace

TEST(JsonDocument, NumberTextFollowsTheDigitRuleForEveryKindOfDouble) {
  std::vector<double> valores = {0.0,     -0.0,   1e-5,   9.999999999999999e-6, 1e15,  999999999999999.9,
                                 1e15 - 1, 0.1,   1234.567, 123456789012345.0,  2.5e-7, 5e-324,
                                 2.2250738585072014e-308,   4.9406564584124654e-324, 1e22, 1e23, 9007199254740993.0};
  std::mt19937_64 gerador(20260305);
  // Arbitrary bit patterns: every exponent, subnormals, NaN and infinities.
  for (int i = 0; i < 40000; ++i) {
    const uint64_t bits = gerador();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    valores.push_back(v);
  }
  // Decimal texts of every length and scale: amounts, rates, weights, and the
  // ones just past 15 digits.
  for (int i = 0; i < 40000; ++i) {
    const int digitos = 1 + static_cast<int>(gerador() % 18);
    uint64_t n = gerador() % 1000000000000000000ULL;
    for (int k = digitos; k < 18; ++k) n /= 10;
    const int casas = static_cast<int>(gerador() % 24);
    double v = static_cast<double>(n);
    for (int k = 0; k < casas; ++k) v /= 10;
    valores.push_back((gerador() & 1) ? -v : v);
  }
  // The neighbours of powers of ten, where the digit count and the notation change.
  for (int e = -8; e <= 17; ++e) {
    const double p = std::pow(10.0, e);
    valores.push_back(std::nextafter(p, 0.0));
    valores.push_back(p);
    valores.push_back(std::nextafter(p, 1e300));
  }
  int falhas = 0;
  for (double v : valores) {
    const std::string esperado = NumeroPelaRegra(v);
    const std::string texto = NumeroJson(v);
    if (texto != esperado && ++falhas <= 10) ADD_FAILURE() << "bits of " << esperado << ": " << texto;
    std::string anexado = "x";
    AppendNumeroJson(anexado, v);
    if (anexado != "x" + esperado && ++falhas <= 10) ADD_FAILURE() << "appended " << anexado;
  }
  EXPECT_EQ(falhas, 0);
}

TEST(JsonDocument, StringsWithEscapesAtEveryPosition) {
  // Texts are scanned several bytes at a time: the character to escape is placed
  // at each position of the first words and next to the end of the text.
  struct Especial {
    char c;
    const char* escrito;
  } especiais[] = {{'"', "\\\""}, {'\\', "\\\\"}, {'\n', "\\n"}, {'\x01', "\\u0001"}, {'\x1f', "\\u001F"}};
  for (const Especial& e : especiais) {
    for (size_t pos = 0; pos < 20; ++pos) {
      std::string texto(20, 'a');
      texto[pos] = e.c;
      texto += "\x7f\xc3\xa7";  // DEL and UTF-8 stay as they are
      const std::string esperado =
          "\"" + std::string(pos, 'a') + e.escrito + std::string(19 - pos, 'a') + "\x7f\xc3\xa7\"";
      EXPECT_EQ(StringToJson(texto), esperado) << pos;
      // Read back inside an array and as the last thing of the text.
      TJsonData d;
      d.Init("[" + esperado + "]");
      ASSERT_EQ(d.Count(), 1) << esperado;
      EXPECT_EQ(*d.Values()[0].AsString(), texto) << esperado;
      TVariant v = TJsonBrObject::JsonVariant(esperado);
      ASSERT_NE(v.AsString(), nullptr) << esperado;
      EXPECT_EQ(*v.AsString(), texto) << esperado;
    }
  }
  // A text that ends before its closing quote is no value.
  for (std::string aberto : {"\"abc", "\"abcdefghijklmnop", "[\"abcdefgh"}) {
    TJsonData d;
    d.Init(aberto);
    EXPECT_EQ(d.Kind(), TJsonTypeKind::jtkUndefined) << aberto;
    EXPECT_TRUE(TJsonBrObject::JsonVariant(aberto).IsEmpty()) << aberto;
  }
}
