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

// The amount a money field shows is the amount it holds: the cent the display
// rounds to (half away from zero on the decimal the double stands for), the
// same for negatives, nothing made of what is no number.
TEST(NumeroTexto, CentavosComoMostrados) {
  const struct {
    double valor, centavos;
  } casos[] = {{100.455, 100.46}, {10.005, 10.01}, {-10.005, -10.01}, {2.675, 2.68},   {1.005, 1.01},
               {100.4549, 100.45}, {0.004, 0},      {-0.004, 0},        {1555.5, 1555.5}, {99999999.995, 100000000},
               {110.47000000000001, 110.47}};
  for (const auto& c : casos) {
    EXPECT_EQ(NumeroTexto::Centavos(c.valor), c.centavos) << NumeroTexto::Curto(c.valor);
    EXPECT_EQ(NumeroTexto::Brasileiro(NumeroTexto::Centavos(c.valor)), NumeroTexto::Brasileiro(c.valor))
        << "what is shown does not move";
  }
  EXPECT_FALSE(std::signbit(NumeroTexto::Centavos(-0.004)));
  EXPECT_TRUE(std::isnan(NumeroTexto::Centavos(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(NumeroTexto::Centavos(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
  EXPECT_EQ(NumeroTexto::Centavos(1e300), 1e300);
}
