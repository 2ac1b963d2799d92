#pragma once
// The money of a saved CT-e in the shared finance tables: the cash-book entry
// of a paid CT-e (livrocaixa, linked by codfrete) and the receivables of one
// still to be paid (contasareceber, linked by codcte; a boleto's receivable
// carries no codcte and is never touched here), with the two pick lists the
// payment dialogs offer.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types/TDateTime.h"

namespace platform::db {
class Connection;
}

namespace cte::gestao {

// One entry of a pick list; key 0 is the blank entry.
struct TOpcaoLista {
  int32_t chave = 0;
  std::string descricao;
  friend bool operator==(const TOpcaoLista&, const TOpcaoLista&) = default;
};

// The cash-book entry of a paid CT-e. codcliente is the participant key of
// the payer (the CT-e's sender or recipient).
struct TLancamentoCaixaCTe {
  int32_t codcte = 0;
  int32_t codcliente = 0;
  int32_t codplanoconta = 0;
  int32_t codformapagamento = 0;
  double valor = 0;
  int32_t numerocte = 0;
  vx::TDateTime datahoraemissao;
};

class TFinanceiroCTe {
 public:
  // The CT-e's payment indicator texts (compared exactly).
  static constexpr const char* kPago = "Pago";
  static constexpr const char* kAPagar = "A Pagar";
  // Whether the indicator records entries (kPago or kAPagar).
  [[nodiscard]] static bool RegistraFinanceiro(const std::string& indicador) {
    return indicador == kPago || indicador == kAPagar;
  }

  [[nodiscard]] static bool TemLivroCaixa(platform::db::Connection& conexao, int32_t codcte);
  // Appends the income entry ("E", dated the emission day, "Movimentação CT-e
  // Nº: " + number) and returns its key.
  static int32_t GravarLivroCaixa(platform::db::Connection& conexao, const TLancamentoCaixaCTe& lancamento);
  // Deletes the cash-book entries of the CT-e; the number deleted.
  static int64_t RemoverLivroCaixa(platform::db::Connection& conexao, int32_t codcte);
  // Deletes the receivables of the CT-e (its instalments); the number deleted.
  static int64_t RemoverContasReceber(platform::db::Connection& conexao, int32_t codcte);
  // Inside the caller's transaction, the entries an edit replaces, by the
  // indicator stored before it: kPago its cash-book entries, kAPagar its
  // instalments, any other nothing. The number deleted.
  static int64_t RemoverPorIndicador(platform::db::Connection& conexao, int32_t codcte, const std::string& indicador);
  // In one transaction: the entries of `substituido` (RemoverPorIndicador)
  // go and the cash-book entry is written, so a failure keeps the old ones.
  // Its key.
  static int32_t SubstituirPorLivroCaixa(platform::db::Connection& conexao, const TLancamentoCaixaCTe& lancamento,
                                         const std::string& substituido);

  // The CT-e's payment indicator as stored ("" for a CT-e that does not exist).
  [[nodiscard]] static std::string Indicador(platform::db::Connection& conexao, int32_t codcte);

  // What a generation for a cancelled CT-e says instead.
  static constexpr const char* kBoletoCTeCancelado = "CT-e cancelado: não é possível gerar boleto.";
  static constexpr const char* kParcelasCTeCancelado = "CT-e cancelado: não é possível gerar parcelas.";
  // Whether the CT-e's status is "Cancelada", read as it stands.
  [[nodiscard]] static bool Cancelado(platform::db::Connection& conexao, int32_t codcte);
  // The same inside the caller's transaction, with the CT-e's row taken
  // (key share) until it ends: closing a cancelled CT-e's finance takes the
  // row exclusively, so a boleto or instalments generated at the same time
  // either see the CT-e cancelled or are seen by that closing, whichever
  // station gets there first. False for a CT-e that does not exist. The
  // CT-e's lock across stations (TTravaCTe) is shared too, to the
  // transaction's end: while another station sends, changes or deletes the
  // CT-e, EvxCTe ("CT-e <n> está sendo transmitido por outra estação.").
  // The row held by another station (its money being cancelled) is waited
  // for in the open (TravarLinha).
  // The CT-e's row locked in the caller's transaction, for its key
  // (`exclusiva` false: rows that point at it may be written) or to write it
  // and what hangs on it. Another station holding it is waited for in the
  // open, with TEsperaOutraEstacao's notice and limit ("o CT-e <n>"); false
  // when the CT-e is not there.
  [[nodiscard]] static bool TravarLinha(platform::db::Connection& conexao, int32_t codcte, bool exclusiva);
  [[nodiscard]] static bool TravarECancelado(platform::db::Connection& conexao, int32_t codcte);

  // The blank entry, then every chart-of-accounts entry / payment form by description.
  [[nodiscard]] static std::vector<TOpcaoLista> PlanosConta(platform::db::Connection& conexao);
  [[nodiscard]] static std::vector<TOpcaoLista> FormasPagamento(platform::db::Connection& conexao);
};

}  // namespace cte::gestao
