#pragma once
// Routines of the CT-e module that need no window: the certificate serial number
// of the issuing company of the main connection, kept in configcte.ini (the
// configuration screen writes it, the main window reads it before updating the
// official reform tables).
#include <string>

namespace cte::gestao {

class TFuncoesModuloCTE {
 public:
  static constexpr const char* Modulo = "CTE";
  static constexpr const char* Tabela = "cte";
  static constexpr const char* CampoCodigo = "codcte";

  // Writes serial under the issuer's key (an empty serial writes an empty
  // value); raises "Não foi possível gravar configcte.ini: " + the reason.
  static void GravarNumeroSerieCertificado(const std::string& serial);
  // The serial under the issuer's key; empty when the file or the key is missing.
  [[nodiscard]] static std::string LerNumeroSerieCertificado();
};

}  // namespace cte::gestao
