#pragma once
// What the writer treats as an absent field: nothing but blanks.
#include <string>

#include "dfe/util/Utf8.h"

namespace cte {

inline bool Vazio(const std::string& s) { return dfe::utf8::Aparar(s).empty(); }

}  // namespace cte
