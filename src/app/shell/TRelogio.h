#pragma once
// The program's clock. Services ask it for "now" instead of the system, so
// tests can put the program on a given day (the reform rules switch on from
// 01/01/2026, audit entries carry the moment of the change).
#include <optional>

#include "platform/types/TDateTime.h"

namespace app {

class TRelogio {
 public:
  // Local wall-clock time, or the fixed moment set by Fixar.
  [[nodiscard]] static vx::TDateTime Agora();
  [[nodiscard]] static vx::TDate Hoje();
  // Fixes the clock (tests); Liberar returns it to the system clock.
  static void Fixar(vx::TDateTime momento);
  static void Liberar();
};

}  // namespace app
