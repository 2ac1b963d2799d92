#pragma once
// A folder's path with its closing slash, ready to take a file name.
#include <string>

namespace cte::gestao {

inline std::string ComBarra(std::string pasta) {
  if (pasta.empty() || pasta.back() != '/') pasta += '/';
  return pasta;
}

}  // namespace cte::gestao
