#pragma once
// Single-phase fuel ICMS, CST 02: own tax only.
#include "tax/TCalculoICMSMono.h"

namespace tax {

class TCalculoICMSMono02 final : public TCalculoICMSMono {};

}  // namespace tax
