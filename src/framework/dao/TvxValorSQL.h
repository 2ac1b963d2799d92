#pragma once
// Number and date rules shared by the filter values and the row mapper when a
// value becomes SQL text or a parameter.
#include <string>

namespace vx {

class TvxValorSQL {
 public:
  // With precision p >= 1 exactly p decimals, else the general form with up to
  // 16 significant digits; "." as separator whatever the regional settings.
  static std::string NumeroSQL(double v, int precision);
  // Rounded to p decimals (p from 1 to 15) through its fixed text; else unchanged.
  static double Arredonda(double v, int precision);
  // A day count with its milliseconds dropped (whole seconds).
  static double SemMilissegundos(double v);
};

}  // namespace vx
