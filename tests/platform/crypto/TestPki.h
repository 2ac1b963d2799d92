#pragma once
// Throw-away certificates for the certificate and signature tests, generated
// once per build folder by gen-test-pki.sh (see there for the files).
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fxtest {

inline std::string TestPkiDir() {
  static const std::string dir = [] {
    const std::string out = std::string(FX_TEST_TMP) + "/pki";
    const std::string cmd = std::string("bash '") + FX_SOURCE_ROOT + "/tests/platform/crypto/gen-test-pki.sh' '" + out + "'";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("gen-test-pki.sh failed");
    return out;
  }();
  return dir;
}

inline std::string PkiFile(const std::string& name) { return TestPkiDir() + "/" + name; }

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a shell command and returns its standard output.
inline std::string RunCapture(const std::string& cmd, int* status = nullptr) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) throw std::runtime_error("popen failed");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  if (status) *status = rc;
  return out;
}

}  // namespace fxtest
