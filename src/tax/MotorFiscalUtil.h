#pragma once
// Fixed-point arithmetic of the tax engine. Two roundings meet here: products and
// conversions from double intermediates go to the nearest 1/10000 with ties to the
// even unit, stored amounts go to 2 places with ties away from zero. The double
// steps are evaluated exactly in the order written in MotorFiscalUtil.cpp (the
// library is built without floating-point contraction); changing that order moves
// real invoices by a cent.
#include <cstdint>
#include <string>

#include "tax/MotorFiscalTypes.h"

namespace tax {

// a * b / d rounded to the nearest integer, ties to the even integer (a negative
// tie goes to the even neighbour too). d must be positive. Throws EMotorFiscal when
// the result does not fit 64 bits.
[[nodiscard]] int64_t DividirArredondandoPar(__int128 a, __int128 b, int64_t d);

// Product of two Currency values: raw(a) * raw(b) / 10000, ties to even.
[[nodiscard]] Currency ProdutoMoeda(Currency a, Currency b);

// A double that stands for a raw value, to the nearest raw unit, ties to even.
// Unlike vx::Currency::FromDouble the argument is already in units of 1/10000.
// Throws EMotorFiscal for a value that is not finite or not representable.
[[nodiscard]] Currency ConverterRaw(double raw);

// 10 to the power n (1 for n <= 0).
[[nodiscard]] Currency FatorCasas(int n);

// v rounded half away from zero to n decimal places (0..4). Throws EMotorFiscal
// when v scaled to n places leaves the Currency range.
[[nodiscard]] Currency Arredondar(Currency v, int n);

// v to 4 places: a Currency value already is, so this returns it.
[[nodiscard]] Currency Arredondar4(Currency v);

// Amount of a percentage p on base b, to 2 places; 0 when b or p is 0.
[[nodiscard]] Currency AplicarAliquota(Currency b, Currency p);

// Share p% of x to 2 places (the steps of AplicarAliquota without the short cut).
[[nodiscard]] Currency ParcelaPercentual(Currency x, Currency p);

// x reduced by p%, to 2 places (reduced bases).
[[nodiscard]] Currency ReduzirBase(Currency x, Currency p);

// x reduced by p%, to 4 places half-even (reduced rates).
[[nodiscard]] Currency ReduzirAliquota(Currency x, Currency p);

// Quantity times an amount per unit, to 2 places.
[[nodiscard]] Currency QuantidadeVezesUnitario(Currency q, Currency a);

// x increased by the margin m%, to 2 places.
[[nodiscard]] Currency AplicarMargem(Currency x, Currency m);

// Text without the blanks and control characters at both ends.
[[nodiscard]] std::string Aparar(const std::string& s);

}  // namespace tax
