/*
 * Gives the system time unless a moment is stored in the one atomic value all callers share.
 */
#include "app/shell/TRelogio.h"

#include <atomic>
#include <cmath>

namespace app {
namespace {

std::atomic<double> fixado{0.0};  // 0: the system clock

}  // namespace

vx::TDateTime TRelogio::Agora() {
  // Loaded once, so a Liberar in another thread cannot slip in between the test and the use.
  const double f = fixado.load();
  return vx::TDateTime(f != 0.0 ? f : vx::TDayCount::Now());
}

vx::TDate TRelogio::Hoje() { return vx::TDate(std::floor(Agora().value)); }

void TRelogio::Fixar(vx::TDateTime momento) { fixado.store(momento.value); }

void TRelogio::Liberar() { fixado.store(0.0); }

}  // namespace app
