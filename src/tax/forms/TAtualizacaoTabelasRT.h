#pragma once
// The main menu's "Atualizar Tabelas Oficiais": the download of the official
// reform tables with the issuing company's certificate (by its serial number)
// and the certificate password of this run, against the service address of
// arquivo.ini ([reformatributaria]).
#include <string>

namespace tax::forms {

class TAtualizacaoTabelasRT {
 public:
  // True when every table was replaced; false with the reason in erro (a
  // cancelled password downloads nothing). Errors of a replacement are thrown.
  [[nodiscard]] static bool AtualizarTabelasReforma(const std::string& serie, std::string& erro);

  static constexpr const char* kSenhaCancelada =
      "Senha do certificado não informada: nenhuma tabela foi atualizada.";
};

}  // namespace tax::forms
