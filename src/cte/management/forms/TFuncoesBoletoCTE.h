#pragma once
// The CT-e module's boleto routines behind the CT-e list's "Boleto" menu and
// the boleto list: "Gerar Boleto", "Gerar Remessa", "Lista de Boletos", and
// the list's print, e-mail and deletion. Questions and messages go through
// the shell's alert; what is stored is done by TBoletoCTe.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/types/TDateTime.h"

namespace platform::dataset {
class Query;
}

namespace cte::gestao::telas {

class TFuncoesBoletoCTE {
 public:
  // "Gerar Boleto" of the CT-e list's current CT-e: bank dialog, payer made a
  // client, boleto stored, printed, receivable when asked. False when the
  // dialog was left without a bank or cancelled, or the generation failed
  // (said so).
  static bool GerarBoleto(int32_t codcte);
  // "Gerar Remessa" of a CT-e: the boleto given, or the CT-e's first boleto not
  // yet remitted, else its last.
  static void GerarArquivoRemessa(int32_t codcte, std::optional<int32_t> codboleto = std::nullopt);
  // "Lista de Boletos".
  static void ChamaListaBoleto();
  static void ImprimirBoleto(int32_t codboleto);
  // The e-mail dialog of the boleto.
  static void EnviarBoletoEmail(int32_t codboleto);
  static void ExcluirBoleto(int32_t codboleto);
  // Sends with the server of confignfe.ini; "E-mail enviado com sucesso!" or
  // "Erro : " + the reason.
  static bool EnviarEmailBoleto(const std::string& para, const std::string& assunto, const std::string& anexo,
                                const std::string& mensagem, bool ssl);

  // The last emission and due dates entered, offered again (empty until the first use).
  static std::optional<vx::TDate> emissao, vencimento;
  // The boleto list's query while the list is open.
  [[nodiscard]] static platform::dataset::Query& QBoleto();
};

}  // namespace cte::gestao::telas
