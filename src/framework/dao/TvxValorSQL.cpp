/*
 * Turns numbers into locale-independent SQL text, and rounds numbers and trims date values before
 * they are used.
 */
#include "framework/dao/TvxValorSQL.h"

#include <cmath>

#include "framework/TFormatSettings.h"
#include "platform/types/TDateTime.h"

namespace vx {

std::string TvxValorSQL::NumeroSQL(double v, int precision) {
  if (precision >= 1) return FloatToStrFixo(v, precision, FormatoPonto());
  return FloatToStrGeral(v, FormatoPonto(), 16);
}

double TvxValorSQL::Arredonda(double v, int precision) {
  if (precision < 1 || precision > 15) return v;
  double r = v;
  // Text that does not parse back returns the input unchanged.
  if (!TryStrToFloat(FloatToStrFixo(v, precision, FormatoPonto()), r, FormatoPonto())) return v;
  return r;
}

double TvxValorSQL::SemMilissegundos(double v) {
  if (v == 0) return 0;
  TDateParts p = TDayCount::Decode(v);
  double dia = TDayCount::EncodeDate(p.year, p.month, p.day);
  double hora = TDayCount::EncodeTime(p.hour, p.minute, p.second, 0);
  // Day counts before 1899-12-30 keep the time as a positive fraction after the sign.
  return dia < 0 ? dia - hora : dia + hora;
}

}  // namespace vx
