#pragma once
// A folder of this test process under the test area holding two folders: one
// every account may write into ("aberta") and one this user's alone
// ("segura"), for the checks that refuse a file others could have put or
// changed. Made empty each time.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fxtest {

inline std::filesystem::path PastasAbertaESegura(const std::string& nome) {
  namespace fs = std::filesystem;
  const fs::path raiz = fs::path(FX_TEST_TMP) / (nome + "-" + std::to_string(::getpid()));
  fs::remove_all(raiz);
  fs::create_directories(raiz / "aberta");
  fs::create_directories(raiz / "segura");
  fs::permissions(raiz / "aberta", fs::perms::all);
  fs::permissions(raiz / "segura", fs::perms::owner_all);
  return raiz;
}

}  // namespace fxtest
