#pragma once
// The CT-e settings of one installation, kept in arquivo.ini (section "CTe")
// rather than in the company database: the text printed in the DACTE's footer
// ("Sistema") and, for the multi-company mode, the server folders of the
// documents ("PastaServidorXml") and of the logos ("PastaServidorLogo").
#include <filesystem>
#include <string>

namespace cte::gestao {

class TConfiguracaoInstalacao {
 public:
  static constexpr const char* kSecao = "CTe";
  // The footer text; the printer's own default when the key is missing.
  [[nodiscard]] static std::string RodapeDACTE();
  // Empty when not set.
  [[nodiscard]] static std::filesystem::path PastaServidorXml();
  [[nodiscard]] static std::filesystem::path PastaServidorLogo();
};

}  // namespace cte::gestao
