#pragma once
// The version compiled into the program. The program's file version and its
// internal name are what the update service is asked about; the major part is
// what the main form's caption and the contact message show.
#include <string>
#include <string_view>

namespace app {

class TVersaoPrograma {
 public:
  static constexpr const char* kNomeInterno = "FretixCTe";
  static constexpr const char* kVersaoArquivo = "47.0.0.0";

  // The text up to its first "." read as a whole number; 0 when that fails.
  [[nodiscard]] static int Major(std::string_view versao);
  // The program's major version.
  [[nodiscard]] static int Versao() { return Major(kVersaoArquivo); }
  // The major version as text, empty when it is 0.
  [[nodiscard]] static std::string VersaoExe();
};

}  // namespace app
