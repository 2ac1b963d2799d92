#pragma once
// Single-phase fuel ICMS, CST 61: tax retained earlier only.
#include "tax/TCalculoICMSMono.h"

namespace tax {

class TCalculoICMSMono61 final : public TCalculoICMSMono {
 protected:
  [[nodiscard]] bool TemMonoProprio() const override { return false; }
  [[nodiscard]] bool TemMonoRetidoAnt() const override { return true; }
};

}  // namespace tax
