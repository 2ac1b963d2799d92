#pragma once
// Settings names are matched without regard to ASCII case: the folded form is
// the key of the readers' indexes, so a file of many keys reads in linear time.
#include <string>
#include <string_view>

namespace platform::ini {

[[nodiscard]] inline std::string CaseFold(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return r;
}

}  // namespace platform::ini
