#pragma once
// The money of a saved CT-e in the shared finance tables: the cash-book entry
// of a paid CT-e (livrocaixa, linked by codfrete) and the receivables of one
// still to be paid (contasareceber, linked by codcte; a boleto's receivable
// carries no codcte and is never touched here), with the two pick lists the
// payment dialogs offer.
//
// Money that came in stays: an instalment another program marked received
// (its situacao neither open nor cancelled), one it received in part (its
// rest, valorresto, below its value) and a cash-book entry are never deleted
// nor reopened by an edit or a regeneration; what is recorded anew covers the
// CT-e's total less the whole value of every instalment kept, whose own rest
// is still collected through it (Ler, TRecebidoCTe).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types/TDateTime.h"

namespace platform::db {
class Connection;
class Params;
}

namespace cte::gestao {

// One entry of a pick list; key 0 is the blank entry.
struct TOpcaoLista {
  int32_t chave = 0;
  std::string descricao;
  friend bool operator==(const TOpcaoLista&, const TOpcaoLista&) = default;
};

// An instalment (of a CT-e or of a boleto) already received, in whole or in
// part (then with the rest it still carries).
struct TParcelaRecebidaCTe {
  std::string documento;
  std::string parcela;
  double valor = 0;
  bool emParte = false;
  double resto = 0;
};

// What of a CT-e's money already came in: its instalments received, in whole
// or in part (all kept with their whole value), and its cash-book entries.
struct TRecebidoCTe {
  int64_t parcelas = 0;     // every instalment kept, those received in part included
  double valorParcelas = 0;  // their whole values
  int64_t lancamentos = 0;
  double valorCaixa = 0;
  int64_t emParte = 0;        // of `parcelas`, those received in part
  double valorEmParte = 0;    // their whole values
  double restoEmParte = 0;    // what they still carry to receive
  // What a new recording leaves out: every kept instalment whole, and the cash book.
  [[nodiscard]] double Total() const { return valorParcelas + valorCaixa; }
  [[nodiscard]] bool Nada() const { return parcelas == 0 && lancamentos == 0; }
  friend bool operator==(const TRecebidoCTe&, const TRecebidoCTe&) = default;
};

// The stored CT-e as its money is recorded from it, with what was received:
// read when the clerk is asked, and again under the locks of the write, which
// goes on only when nothing of it changed meanwhile.
struct TDinheiroCTe {
  int32_t codcte = 0;
  int32_t numerocte = 0;
  int32_t codremetente = 0;
  int32_t coddestinatario = 0;
  double valortotal = 0;
  vx::TDate dataemissao;
  std::string indicador;
  TRecebidoCTe recebido;
  // The total less what was received, in cents (never below 0).
  [[nodiscard]] double Restante() const;
  friend bool operator==(const TDinheiroCTe&, const TDinheiroCTe&) = default;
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
  // The CT-e as the clerk was asked about it (SubstituirPorLivroCaixa checks
  // it under the locks); none for a write that asked nothing.
  std::optional<TDinheiroCTe> lido;
};

class TFinanceiroCTe {
 public:
  // One rule for every writer of contasareceber. Received: what another
  // program marked so (situacao neither open "0" nor cancelled "C"), or what
  // it received in part: a rest (valorresto) below the value, in cents. An
  // instalment of a CT-e is written with its whole value as its rest, so a
  // rest of 0 there is money received; a boleto's receivable is written with
  // the rest left at its default 0, which says nothing there. Open: "0" with
  // nothing received; cancelled: "C" with nothing received. Each condition
  // stands whole in parentheses, to be joined with "and".
  static constexpr const char* kParcelaAberta =
      "(coalesce(trim(situacao), '0') = '0' and not (round(coalesce(valorresto, valor, 0)::numeric, 2) < "
      "round(coalesce(valor, 0)::numeric, 2) and (codcte is not null or round(coalesce(valorresto, valor, "
      "0)::numeric, 2) <> 0)))";
  // Of the received, those received in part: not marked received, some of
  // the rest still there.
  static constexpr const char* kParcelaEmParte =
      "(coalesce(trim(situacao), '0') in ('0', 'C') and round(coalesce(valorresto, valor, 0)::numeric, 2) > 0 and "
      "round(coalesce(valorresto, valor, 0)::numeric, 2) < round(coalesce(valor, 0)::numeric, 2))";
  static constexpr const char* kParcelaRecebida =
      "(coalesce(trim(situacao), '0') not in ('0', 'C') or (coalesce(trim(situacao), '0') in ('0', 'C') and "
      "round(coalesce(valorresto, valor, 0)::numeric, 2) < round(coalesce(valor, 0)::numeric, 2) and (codcte is "
      "not null or round(coalesce(valorresto, valor, 0)::numeric, 2) <> 0)))";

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
  // Deletes the open instalments of the CT-e (received and cancelled ones
  // stay); the number deleted.
  static int64_t RemoverParcelasAbertas(platform::db::Connection& conexao, int32_t codcte);
  // Inside the caller's transaction, the entries an edit replaces, by the
  // indicator stored before it: kAPagar its open instalments, any other
  // nothing (a cash-book entry records money received: it stays). The number
  // deleted.
  static int64_t RemoverPorIndicador(platform::db::Connection& conexao, int32_t codcte, const std::string& indicador);
  // In one transaction, under the CT-e's locks (TravarParaFinanceiro) and
  // with the CT-e as lancamento.lido says (ExigirComoLido; a CT-e that has a
  // cash-book entry by then gets no second one: kJaTemLivroCaixa): the
  // entries of `substituido` (RemoverPorIndicador) go and the cash-book entry
  // is written, so a failure keeps the old ones. Its key.
  static int32_t SubstituirPorLivroCaixa(platform::db::Connection& conexao, const TLancamentoCaixaCTe& lancamento,
                                         const std::string& substituido);
  // The same for an answer that records nothing in their place: the entries
  // of `substituido` go, if the CT-e is still as `lido`; the number deleted.
  static int64_t RemoverSubstituidos(platform::db::Connection& conexao, const TDinheiroCTe& lido,
                                     const std::string& substituido);

  // The stored CT-e with what was received; nothing for a CT-e that is not there.
  [[nodiscard]] static std::optional<TDinheiroCTe> Ler(platform::db::Connection& conexao, int32_t codcte);
  [[nodiscard]] static TRecebidoCTe Recebido(platform::db::Connection& conexao, int32_t codcte);
  // Under the locks of a write: EvxCTe(MensagemMudou) when the stored CT-e or
  // what was received is no longer `lido`, kNaoExiste when it is gone.
  static void ExigirComoLido(platform::db::Connection& conexao, const TDinheiroCTe& lido);
  // "O CT-e <n> foi alterado ou teve parcelas recebidas em outra estação desde a
  // pergunta: nada foi gravado nem excluído. Grave o CT-e de novo."
  [[nodiscard]] static std::string MensagemMudou(int32_t numerocte);
  static constexpr const char* kJaTemLivroCaixa =
      "O CT-e já tem lançamento no Livro Caixa (gravado por outra estação): nada foi gravado.";
  // One line per instalment: "Parcela 1/3 (CT-E Nº.: 110/1, R$ 521,85) já
  // recebida: " + consequencia ("… já recebida em parte (resta R$ 321,85): "
  // for one received in part); empty for none.
  [[nodiscard]] static std::string MensagemRecebidas(const std::vector<TParcelaRecebidaCTe>& recebidas,
                                                     const std::string& consequencia);
  // The receivables received among those `onde` selects ("codcte = :c", with
  // its parameters: a condition of the program's own, never typed text), by key.
  [[nodiscard]] static std::vector<TParcelaRecebidaCTe> ParcelasRecebidas(platform::db::Connection& conexao,
                                                                         const std::string& onde,
                                                                         const platform::db::Params& params);
  // "Já recebido: R$ 519,85 (1 parcela)." ("… (2 parcelas e 1 lançamento no
  // Livro Caixa)."), then for instalments received in part "Recebida em parte
  // e mantida: 1 parcela de R$ 519,85, com R$ 319,85 ainda a receber."; empty
  // when nothing was received.
  [[nodiscard]] static std::string TextoRecebido(const TRecebidoCTe& recebido);

  // The CT-e's payment indicator as stored ("" for a CT-e that does not exist).
  [[nodiscard]] static std::string Indicador(platform::db::Connection& conexao, int32_t codcte);

  // In the caller's transaction, what a step of the CT-e's money takes before
  // it reads or writes: the CT-e's lock across stations, shared (EvxCTe with
  // what the station that holds it does, while one does), then its row for
  // its key (TravarLinha). False when the CT-e is not there.
  [[nodiscard]] static bool TravarParaFinanceiro(platform::db::Connection& conexao, int32_t codcte);
  // The CT-e's row locked in the caller's transaction, for its key
  // (`exclusiva` false: rows that point at it may be written) or to write it
  // and what hangs on it. Another station holding it is waited for in the
  // open, with TEsperaOutraEstacao's notice and limit ("o CT-e <n>", or what
  // that station said it does: TTravaCTe::Ocupante); false when the CT-e is
  // not there.
  [[nodiscard]] static bool TravarLinha(platform::db::Connection& conexao, int32_t codcte, bool exclusiva);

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
  // CT-e's lock across stations is taken first (TravarParaFinanceiro).
  [[nodiscard]] static bool TravarECancelado(platform::db::Connection& conexao, int32_t codcte);

  // The blank entry, then every chart-of-accounts entry / payment form by description.
  [[nodiscard]] static std::vector<TOpcaoLista> PlanosConta(platform::db::Connection& conexao);
  [[nodiscard]] static std::vector<TOpcaoLista> FormasPagamento(platform::db::Connection& conexao);
};

}  // namespace cte::gestao
