/*
 * Pairs two percentages, both zero until a caller sets them.
 */
#pragma once

namespace cte {

class TgRed {
 public:
  double pRedAliq = 0.0;
  double pAliqEfet = 0.0;
};

}  // namespace cte
