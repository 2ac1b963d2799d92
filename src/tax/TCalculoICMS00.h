#pragma once
// CST 00: fully taxed; every hook keeps the base answer.
#include "tax/TCalculoICMSBase.h"

namespace tax {

class TCalculoICMS00 final : public TCalculoICMSBase {};

}  // namespace tax
