#pragma once
// The real CT-e of the shared samples, picked by the start of their file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace amostrascte {

inline std::string Amostra(const char* prefixo) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(fs::path(FX_SHARED_DIR) / "samples" / "cte"))
    if (e.path().filename().string().rfind(prefixo, 0) == 0) return e.path().string();
  ADD_FAILURE() << "amostra " << prefixo;
  return {};
}

}  // namespace amostrascte
