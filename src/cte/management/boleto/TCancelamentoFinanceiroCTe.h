#pragma once
// The money of a CT-e whose cancellation the authority registered: its open
// instalments and its boletos not yet sent to the bank are cancelled with it
// when the user says so. Cancelled rows are kept (an instalment's situacao
// and a boleto's status become "C", with the boleto's own receivable), so
// their numbers stay accounted for. A boleto already remitted stays as it is:
// the bank holds it, and only the bank can write it off; the texts name it.
//
// Closing takes the CT-e's row exclusively inside its transaction, the lock a
// boleto or instalment generation takes shared to read the CT-e's status
// (TFinanceiroCTe::TravarECancelado): what another station generated a moment
// before is seen and cancelled, what it tries a moment after is refused. Its
// boletos' rows are locked next, as a remittance locks them: a boleto being
// remitted at that moment is read remitted and stays.
#include <cstdint>
#include <string>
#include <vector>

#include "cte/management/core/TFinanceiroCTe.h"

namespace platform::db {
class Connection;
}

namespace cte::gestao {

// A boleto of the CT-e that the bank already has (remitted or returned).
struct TBoletoRemetidoCTe {
  int32_t codboleto = 0;
  std::string numero;
  int32_t nossonumero = 0;
  std::string banco;
};

// What a CT-e has open in finance, or what a closing cancelled.
struct TFinanceiroAbertoCTe {
  int64_t parcelas = 0;  // open instalments of the CT-e (TFinanceiroCTe::kParcelaAberta)
  int64_t boletos = 0;   // boletos with status "A"
  std::vector<TBoletoRemetidoCTe> remetidos;
  [[nodiscard]] bool NadaACancelar() const { return parcelas == 0 && boletos == 0; }
};

class TCancelamentoFinanceiroCTe {
 public:
  static constexpr const char* kSituacaoCancelada = "C";
  static constexpr const char* kCTeNaoCancelado = "O CT-e não está cancelado: parcelas e boletos mantidos.";
  // Open: an instalment nothing of which was paid, nor cancelled (the one
  // rule of TFinanceiroCTe), a boleto the bank does not have.
  static constexpr const char* kParcelaAberta = TFinanceiroCTe::kParcelaAberta;
  static constexpr const char* kBoletoAberto = "coalesce(trim(status), 'A') = 'A'";

  // Read as it stands, for the question.
  [[nodiscard]] static TFinanceiroAbertoCTe Abertos(platform::db::Connection& conexao, int32_t codcte);
  // In one transaction, under the CT-e's row lock: its open instalments and
  // its open boletos, with the boletos' open receivables, marked cancelled.
  // A CT-e whose status is not "Cancelada" is refused with kCTeNaoCancelado
  // (EvxCTe) and nothing changes. What was cancelled, and the remitted
  // boletos that stay.
  static TFinanceiroAbertoCTe Cancelar(platform::db::Connection& conexao, int32_t codcte);

  // Locks every boleto row of the CT-e inside the caller's transaction (the
  // lock a remittance or a boleto's deletion takes), waiting for another
  // station's with "Aguardando outra estação…"; read after it, a boleto a
  // remittance in course marked "R" reads remitted.
  static void TravarBoletos(platform::db::Connection& conexao, int32_t codcte);

  // "O CT-e cancelado tem 2 parcelas e 1 boleto em aberto. Deseja cancelá-los?"
  // ("1 parcela ... cancelá-la?", "1 boleto ... cancelá-lo?"), with the
  // remitted boletos' lines after it.
  [[nodiscard]] static std::string Pergunta(const TFinanceiroAbertoCTe& abertos);
  // "Cancelados: 2 parcelas e 1 boleto." ("Cancelada: 1 parcela."), with the
  // remitted boletos' lines.
  [[nodiscard]] static std::string Resultado(const TFinanceiroAbertoCTe& cancelados);
  // "2 parcelas e 1 boleto" (what is above 0).
  [[nodiscard]] static std::string Partes(const TFinanceiroAbertoCTe& abertos);
  // The ending that agrees with what Partes names: feminine for instalments
  // alone, masculine for boletos or both; singular for one thing alone
  // ("cancelá-" + Concordancia(a, "la", "las", "lo", "los")).
  [[nodiscard]] static std::string Concordancia(const TFinanceiroAbertoCTe& abertos, const char* fs, const char* fp,
                                                const char* ms, const char* mp);
  // "Boleto nº <n> (nosso número <n>, <banco>)".
  [[nodiscard]] static std::string Nome(const TBoletoRemetidoCTe& boleto);
  // One line per boleto the bank already has, saying it stays; empty for none.
  [[nodiscard]] static std::string Remetidos(const std::vector<TBoletoRemetidoCTe>& remetidos);
};

}  // namespace cte::gestao
