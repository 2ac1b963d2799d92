#pragma once
// Checks a serialised text with the stand-alone xmllint, so that "well formed"
// is judged by a parser other than the one that wrote the text.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

inline bool XmllintAceita(const std::string& xml) {
  static std::atomic<int> seq{0};
  std::filesystem::path dir = std::filesystem::path(FX_TEST_TMP) / "dfe_xml";
  std::filesystem::create_directories(dir);
  std::filesystem::path f = dir / ("lint_" + std::to_string(getpid()) + "_" + std::to_string(seq++) + ".xml");
  {
    std::ofstream o(f, std::ios::binary);
    o << xml;
  }
  const std::string cmd = "xmllint --noout --nonet '" + f.string() + "' 2>/dev/null";
  const int rc = std::system(cmd.c_str());
  std::filesystem::remove(f);
  return rc == 0;
}
