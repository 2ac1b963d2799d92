// The machine form of a number, read back: exactly the grammar the header
// gives, whatever else the standard reader would take.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/types/NumeroTexto.h"

using vx::NumeroTexto;

TEST(NumeroTexto, LerAceitaSoAFormaDeMaquina) {
  struct Caso {
    std::string texto;
    std::optional<double> valor;  // nullopt: refused
  } casos[] = {
      {"0", 0.0},
      {"-0", -0.0},
      {"1555.5", 1555.5},
      {"-1555.5", -1555.5},
      {"1e-3", 0.001},
      {"1E3", 1000.0},
      {"1e+20", 1e20},
      {"2.50e-1", 0.25},
      {"00012.000", 12.0},
      {"123.45", 123.45},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      // What the standard reader would also take, and the header excludes.
      {"inf", std::nullopt},
      {"-inf", std::nullopt},
      {"INF", std::nullopt},
      {"infinity", std::nullopt},
      {"Infinity", std::nullopt},
      {"nan", std::nullopt},
      {"NaN", std::nullopt},
      {"nan(123)", std::nullopt},
      {".5", std::nullopt},
      {"5.", std::nullopt},
      {"-.5", std::nullopt},
      {"5.e3", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {"0x1p3", std::nullopt},
      {"1p3", std::nullopt},
      {"+1", std::nullopt},
      {"--1", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1,5", std::nullopt},
      {"1.000.000", std::nullopt},
      {"1e3.5", std::nullopt},
      {std::string("1\0", 2), std::nullopt},
      // Past the double's range there is no value to give.
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE("\"" + c.texto + "\"");
    const auto lido = NumeroTexto::Ler(c.texto);
    ASSERT_EQ(lido.has_value(), c.valor.has_value());
    if (c.valor) {
      EXPECT_EQ(*lido, *c.valor);
    }
  }
  EXPECT_TRUE(std::signbit(*NumeroTexto::Ler("-0")));
}

// Every finite value Curto writes reads back as the same double.
TEST(NumeroTexto, CurtoLidoDeVolta) {
  for (const double v : {0.0, 1555.5, -0.1, 1e20, 1e-300, 5e-324, 123456789012345678.0,
                         std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()}) {
    SCOPED_TRACE(NumeroTexto::Curto(v));
    const auto lido = NumeroTexto::Ler(NumeroTexto::Curto(v));
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(*lido, v);
  }
}

// A hostile text costs one pass over it: a megabyte of digits, and of
// digits behind a point, read (or refused) as one value.
TEST(NumeroTexto, TextosLongos) {
  const std::string digitos(1 << 20, '9');
  EXPECT_FALSE(NumeroTexto::Ler(digitos).has_value());  // 10^1048576: past the range
  const auto pequeno = NumeroTexto::Ler("0." + digitos);
  ASSERT_TRUE(pequeno.has_value());
  EXPECT_EQ(*pequeno, 1.0);
  EXPECT_FALSE(NumeroTexto::Ler(digitos + ".").has_value());
}
