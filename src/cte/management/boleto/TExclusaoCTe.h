#pragma once
// The deletion of a CT-e never sent, all or nothing: its sub-records, its open
// instalments and its boletos the bank does not have (with their own
// receivables and links), its audit entry and its row, in one transaction,
// under the CT-e's lock across stations (TAlteracaoCTe), its row's lock (the
// one a boleto or instalment generation takes to read the CT-e) and its
// boletos' row locks (the ones a remittance takes: one in course ends first). What is open
// is counted as the cancellation counts it (TCancelamentoFinanceiroCTe), asked
// before, and read again under the locks: what changed meanwhile refuses the
// deletion. A boleto already remitted refuses it, named: only the bank can
// write it off. Paid or cancelled instalments and boletos stay as they are.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cte/management/boleto/TCancelamentoFinanceiroCTe.h"

namespace platform::db {
class Connection;
}

namespace cte::gestao {

class TExclusaoCTe {
 public:
  // "O CT-e <n> tem 2 parcelas e 1 boleto em aberto. Deseja excluí-los com ele?"
  [[nodiscard]] static std::string Pergunta(int32_t numerocte, const TFinanceiroAbertoCTe& abertos);
  // One line per remitted boleto: "Boleto nº … (nosso número …, <banco>) já
  // enviado em remessa: o CT-e <n> não pode ser excluído."; empty for none.
  [[nodiscard]] static std::string MensagemRemetidos(int32_t numerocte,
                                                     const std::vector<TBoletoRemetidoCTe>& remetidos);
  static constexpr const char* kFinanceiroMudou =
      "As parcelas e boletos do CT-e mudaram desde a pergunta: nada foi excluído. Tente novamente.";

  // Deletes the CT-e with everything above, `confirmado` being what the user
  // was asked about (TCancelamentoFinanceiroCTe::Abertos before the
  // question). `auditar` writes the audit entry inside the transaction (empty:
  // none, for a CT-e never saved). A refusal (another station holds the CT-e,
  // a stored result, a remitted boleto, what is open changed, the CT-e gone)
  // raises EvxCTe with its text and changes nothing; a failure of the database
  // leaves as DbError, rolled back.
  static void Excluir(platform::db::Connection& conexao, int32_t codcte, const TFinanceiroAbertoCTe& confirmado,
                      const std::function<void(platform::db::Connection&)>& auditar);
};

}  // namespace cte::gestao
