#pragma once
// The receivable instalments of a CT-e still to be paid. One generation is a
// set of instalments written together under one codgeracaoparcela; it is
// removed by that number and its CT-e only, so receivables of another
// generation or origin with the same client, account and due date stay.
// Amounts go in whole cents: every instalment gets the value divided by the
// count, cut to cents, and the last one also the cents left over (100.00 in 3
// gives 33.33, 33.33, 33.34), so the instalments always add up to the value.
// Due dates are a calendar month apart, each one from the previous (31/01,
// then the last day of February, then that day of March).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cte/management/core/TFinanceiroCTe.h"
#include "platform/types/TDateTime.h"

namespace platform::db {
class Connection;
}

namespace cte::gestao {

// What one generation writes.
struct TGeracaoParcelas {
  int32_t codcte = 0;
  int32_t codcliente = 0;  // the client (cliente), not the participant
  int32_t codplanoconta = 0;
  std::string documento;  // the CT-e number as text
  vx::TDate dataemissao;
  vx::TDate primeiroVencimento;
  double valor = 0;
  int parcelas = 0;
  // The payment indicator whose entries (TFinanceiroCTe::RemoverPorIndicador)
  // these instalments replace, removed in the same transaction: the entries
  // recorded before an edit; empty for none.
  std::string substituir;
  // The CT-e as the clerk was asked about it: checked again under the locks
  // (TFinanceiroCTe::ExigirComoLido), and the instalments already received
  // come first in the numbering (2/3 and 3/3 after a received 1/3). None for
  // a generation that asked nothing.
  std::optional<TDinheiroCTe> lido;
};

// One instalment as the dialog's grid shows it.
struct TParcelaReceber {
  int32_t codcontasareceber = 0;
  std::string documento;
  std::string parcela;
  double valor = 0;
  vx::TDate datavencimento;
};

class TParcelasCTe {
 public:
  // The instalment amounts (count above 0, value not negative; otherwise
  // std::invalid_argument).
  [[nodiscard]] static std::vector<double> Valores(double valor, int parcelas);
  // The due dates, the first one given.
  [[nodiscard]] static std::vector<vx::TDate> Vencimentos(vx::TDate primeiro, int parcelas);
  // The same day one calendar month on (the month's last day when it has fewer).
  [[nodiscard]] static vx::TDate MesSeguinte(vx::TDate data);

  // The instalments a generation writes, as the dialog shows them before
  // they are written (no key yet).
  [[nodiscard]] static std::vector<TParcelaReceber> Previstas(const TGeracaoParcelas& geracao);

  // The client made from the participant (cliente.codparticipantecte); 0 when none.
  [[nodiscard]] static int32_t ClienteDoParticipante(platform::db::Connection& conexao, int32_t codparticipante);
  // The participant's name and CNPJ/CPF (both empty when it does not exist).
  [[nodiscard]] static std::pair<std::string, std::string> NomeDocumentoParticipante(
      platform::db::Connection& conexao, int32_t codparticipante);

  // In one transaction: removes the generation anterior of the same CT-e
  // (0: none; its open instalments) and the entries of geracao.substituir,
  // with the CT-e as geracao.lido (else EvxCTe, nothing changes), then writes the new one
  // under the next generation number, which it returns (unique per CT-e, the
  // pair a generation is removed by). A failure leaves the previous entries as
  // they were; a CT-e that is cancelled (read under its row's lock) is refused
  // with TFinanceiroCTe::kParcelasCTeCancelado (EvxCTe) and nothing changes.
  // Only generations of the same CT-e wait for each other, saying so
  // (app::TAvisoEspera), at most segundosEspera: then EvxCTe
  // (MensagemEspera) and nothing changes.
  static int32_t Gerar(platform::db::Connection& conexao, const TGeracaoParcelas& geracao, int32_t anterior = 0);
  static int segundosEspera;
  // "Outra estação está gravando as parcelas deste CT-e há mais de <n> segundos: nada foi
  // gravado. Tente novamente." (the wait, 15 seconds unless changed)
  [[nodiscard]] static std::string MensagemEspera(int segundos);
  // Deletes the open instalments of the generation of that CT-e (one
  // received stays); the number deleted.
  static int64_t Remover(platform::db::Connection& conexao, int32_t codgeracaoparcela, int32_t codcte);
  // The instalments of the generation of that CT-e, in order.
  [[nodiscard]] static std::vector<TParcelaReceber> Listar(platform::db::Connection& conexao,
                                                           int32_t codgeracaoparcela, int32_t codcte);
};

}  // namespace cte::gestao
