// The main of every test program: pins the zone, the locale and the Qt platform
// before any test runs, so results never depend on the machine or on how the
// test was started (ctest, a shell, a debugger). The locale is the offices'
// (pt_BR.UTF-8, whose decimal comma catches any number written or read through
// the C library); FX_TEST_LOCALE names another one (C.UTF-8, say).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  const char* escolhido = std::getenv("FX_TEST_LOCALE");
  const std::string localidade = escolhido != nullptr && *escolhido != '\0' ? escolhido : "pt_BR.UTF-8";
  setenv("TZ", "America/Sao_Paulo", 1);
  // Qt's application object sets the C locale again from these.
  setenv("LC_ALL", localidade.c_str(), 1);
  setenv("LANG", localidade.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  tzset();
  // The C library's locale, as Qt sets it in the program; the C++ global locale
  // stays the classic one, as the program never changes it (the conversion
  // table switches both itself).
  if (std::setlocale(LC_ALL, localidade.c_str()) == nullptr) {
    std::fprintf(stderr, "locale %s is not installed (scripts/install-deps generates pt_BR.UTF-8)\n",
                 localidade.c_str());
    return 2;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
