#pragma once
// Short Currency literals and readable Currency values in test failures.
#include <ostream>

#include "platform/types/Currency.h"

namespace vx {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.ToString(); }
}  // namespace vx

namespace tax::teste {
inline vx::Currency C(const char* s) { return vx::Currency::Parse(s); }
}  // namespace tax::teste
