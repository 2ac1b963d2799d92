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
// write it off. Its cash-book entries (livrocaixa, by codfrete) go with it,
// named in the question; an instalment already received, in whole or in part
// (its own or its boletos' receivable), refuses the deletion, named: the money
// came in.
// Cancelled instalments and boletos stay as they are.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cte/management/boleto/TCancelamentoFinanceiroCTe.h"
#include "cte/management/core/TFinanceiroCTe.h"

namespace platform::db {
class Connection;
}

namespace cte::gestao {

// The cash-book entries of a CT-e.
struct TCaixaCTe {
  int64_t lancamentos = 0;
  double valor = 0;  // their sum
  friend bool operator==(const TCaixaCTe&, const TCaixaCTe&) = default;
};

class TExclusaoCTe {
 public:
  // Read as they stand, for the question; read again under the locks by Excluir.
  [[nodiscard]] static TCaixaCTe Caixa(platform::db::Connection& conexao, int32_t codcte);
  [[nodiscard]] static std::vector<TParcelaRecebidaCTe> Recebidas(platform::db::Connection& conexao, int32_t codcte);
  // Whether the question is asked at all.
  [[nodiscard]] static bool NadaAExcluir(const TFinanceiroAbertoCTe& abertos, const TCaixaCTe& caixa) {
    return abertos.NadaACancelar() && caixa.lancamentos == 0;
  }
  // "O CT-e <n> tem 2 parcelas e 1 boleto em aberto e 1 lançamento de R$ 1.565,55
  // no Livro Caixa. Deseja excluí-los com ele?" (what is above 0; "excluí-la",
  // "excluí-lo", "excluí-las" as it agrees).
  [[nodiscard]] static std::string Pergunta(int32_t numerocte, const TFinanceiroAbertoCTe& abertos,
                                            const TCaixaCTe& caixa = {});
  // One line per instalment received: "Parcela 1/3 (CT-E Nº.: 110/1, R$ 521,85)
  // já recebida: o CT-e <n> não pode ser excluído." ("… já recebida em parte
  // (resta R$ 321,85): …"); empty for none.
  [[nodiscard]] static std::string MensagemRecebidas(int32_t numerocte,
                                                     const std::vector<TParcelaRecebidaCTe>& recebidas);
  // One line per remitted boleto: "Boleto nº … (nosso número …, <banco>) já
  // enviado em remessa: o CT-e <n> não pode ser excluído."; empty for none.
  [[nodiscard]] static std::string MensagemRemetidos(int32_t numerocte,
                                                     const std::vector<TBoletoRemetidoCTe>& remetidos);
  static constexpr const char* kFinanceiroMudou =
      "As parcelas e boletos do CT-e mudaram desde a pergunta: nada foi excluído. Tente novamente.";

  // Deletes the CT-e with everything above, `confirmado` and `caixa` being
  // what the user was asked about (TCancelamentoFinanceiroCTe::Abertos and
  // Caixa before the question). `auditar` writes the audit entry inside the transaction (empty:
  // none, for a CT-e never saved). A refusal (another station holds the CT-e,
  // a stored result, a remitted boleto, an instalment received, what is open
  // or the cash book changed, the CT-e gone)
  // raises EvxCTe with its text and changes nothing; a failure of the database
  // leaves as DbError, rolled back.
  static void Excluir(platform::db::Connection& conexao, int32_t codcte, const TFinanceiroAbertoCTe& confirmado,
                      const std::function<void(platform::db::Connection&)>& auditar, const TCaixaCTe& caixa = {});
};

}  // namespace cte::gestao
