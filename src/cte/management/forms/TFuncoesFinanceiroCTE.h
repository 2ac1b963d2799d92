#pragma once
// The receivable and cash-book entries of a saved CT-e, run through the CT-e
// module's hooks. GerarFinanceiroCTe runs after a successful save, once the
// save has let the CT-e go (no station waits on a question): it reads the
// CT-e again as stored, with what was received, and goes by that. A paid CT-e
// ("Pago") gets one cash-book entry (asked once: a CT-e that has one is left
// alone), a CT-e to be paid ("A Pagar") gets receivable instalments through
// the instalment dialog; any other indicator records nothing. What was
// received (instalments received in whole or in part, cash-book entries)
// always stays, and what is recorded anew covers the total less it (an
// instalment received in part counts whole: its rest is collected through
// it); with nothing left, nothing is asked. The open entries an edit
// replaces (by the indicator stored before it) go in the transaction that
// writes the new ones, or when the user answers "Não"; each write first
// checks, under the CT-e's locks, that the CT-e and what was received are
// still what the clerk was asked about. A dialog cancelled, a failure or a
// station that stops meanwhile keeps them.
// Errors are written to the error log (module "CTE") and never reach the
// save, which has stored the CT-e: GerarFinanceiroCTe returns what the clerk
// reads of them for the save's one message; CTeCancelado shows them.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/core/TParcelasCTe.h"
#include "platform/types/TDateTime.h"

class QComboBox;
class QWidget;

namespace cte::gestao::telas {

class TFuncoesFinanceiroCTE {
 public:
  // What was recorded, for the save's success message: "Contas A Receber Gerado
  // com Sucesso!", "Registro Inserido no Livro Caixa Com Sucesso!", kNadaAGerar(EmParte)
  // or "". The values are those the save stored; a stored indicator that is
  // no longer `indicadordepagamento` (another station saved meanwhile) gives
  // TFinanceiroCTe::MensagemMudou, a CT-e gone TAlteracaoCTe::kNaoExiste, a
  // refusal under the CT-e's locks its reason, any other failure kNaoGravado
  // and what the clerk reads of it; nothing is done then.
  static constexpr const char* kNadaAGerar = "Nada a receber: o valor do CT-e já foi recebido.";
  static constexpr const char* kNaoGravado = "O financeiro do CT-e não foi gravado: ";
  // The same when instalments received in part, kept, still carry some of it.
  static constexpr const char* kNadaAGerarEmParte =
      "Nada a gerar: o valor do CT-e está nas parcelas já recebidas, algumas só em parte (o resto é cobrado "
      "nelas).";
  [[nodiscard]] static std::string GerarFinanceiroCTe(int32_t codcte, int32_t codremetente, int32_t coddestinatario,
                                                      double valortotal, int32_t numerocte,
                                                      vx::TDateTime datahoraemissao,
                                                      const std::string& indicadordepagamento,
                                                      const std::string& substituido = {});
  // After the cancellation of the CT-e was registered: asks whether to cancel
  // its open instalments and boletos, and does so (TCancelamentoFinanceiroCTe);
  // nothing open, nothing asked. Boletos the bank already has are named.
  static void CTeCancelado(int32_t codcte);

  // What the two dialogs ask of the database.
  [[nodiscard]] static std::vector<TOpcaoLista> PlanosConta();
  [[nodiscard]] static std::vector<TOpcaoLista> FormasPagamento();
  // The client of the recipient participant; when there is none the
  // participant is turned into one (the user may decline): 0 when still none.
  [[nodiscard]] static int32_t ClienteDoDestinatario(int32_t codparticipante);
  static int32_t GerarParcelas(const TGeracaoParcelas& geracao, int32_t anterior);

  // Fills a combo with the entries (the key as item data), keeping the
  // choice when its key is still listed.
  static void PreencherLista(QComboBox& combo, const std::vector<TOpcaoLista>& opcoes);
  static void Mensagem(const std::string& texto);
  // What the clerk reads for a failure (app::TErroBanco::Texto).
  [[nodiscard]] static std::string TextoErro(const std::exception& erro);

  // Called with every window these routines create, before it is shown
  // (tests drive and photograph them here).
  static std::function<void(QWidget&)> aoCriarJanela;
};

}  // namespace cte::gestao::telas
