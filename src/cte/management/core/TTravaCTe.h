#pragma once
// One operation on a CT-e at a time across every station of the company
// database: a PostgreSQL session lock keyed by the CT-e, taken before its
// status is read and held until the operation ends (a request that waits for
// the authority included). A second station does not wait for it: it is told
// at once what the station that holds it is doing and changes nothing. The
// server lets the lock go by itself when the station's connection ends, so a
// station that dies in the middle never holds it.
//
// What a holder is doing is told by a second lock it takes first, shared and
// keyed by the activity and the CT-e; shared locks never keep anyone out, and
// the server lists both with the session that holds them (pg_locks), so the
// station that is refused reads there who holds the CT-e and for what.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::db {
class Connection;
}

namespace cte::gestao {

// What a station does while it holds a CT-e.
enum class TAtividadeCTe : int32_t {
  Transmissao = 1,  // a request to the authority: the send, an event, a query
  Alteracao,        // the entry form's save, a sub-record, the status
  Importacao,       // NF-e or previous CT-e imported into it
  Exclusao,
  CartaCorrecao,
  Substituicao,  // its substitute or complement being generated
  Financeiro,    // its instalments, boleto or cash-book entry being written
  CancelamentoFinanceiro,  // its open instalments and boletos being cancelled
};

// What a try of the lock found: taken, or what the station that holds it does
// (nothing when that station did not say).
struct TTentativaTravaCTe {
  bool obtida = false;
  std::optional<TAtividadeCTe> ocupante;
  explicit operator bool() const { return obtida; }
};

class TTravaCTe {
 public:
  // Tries the lock of that CT-e on the connection for that activity;
  // Obtida() tells whether it was taken, Ocupante() what the station that
  // holds it does. A failure of the database leaves as DbError.
  TTravaCTe(platform::db::Connection& conexao, int32_t codcte, TAtividadeCTe atividade);
  ~TTravaCTe();
  TTravaCTe(const TTravaCTe&) = delete;
  TTravaCTe& operator=(const TTravaCTe&) = delete;

  [[nodiscard]] bool Obtida() const { return FObtida; }
  [[nodiscard]] const std::optional<TAtividadeCTe>& Ocupante() const { return FOcupante; }
  // The same lock shared, inside the caller's transaction and held to its end
  // (a step of the CT-e's money, written in one transaction): such steps of
  // several stations go on together, while a station that holds the lock
  // itself (a transmission, a change, a deletion) keeps them out and is kept
  // out by them. Not taken, taking nothing, while another station holds it.
  [[nodiscard]] static TTentativaTravaCTe CompartilharNaTransacao(platform::db::Connection& conexao, int32_t codcte);
  // The same lock alone, inside the caller's transaction and held to its end:
  // for a write that runs inside a transaction it does not own, whose failure
  // would leave a session lock that could not be let go until the
  // transaction ends. Not taken, taking nothing, while another station holds it.
  [[nodiscard]] static TTentativaTravaCTe TravarNaTransacao(platform::db::Connection& conexao, int32_t codcte,
                                                            TAtividadeCTe atividade);
  // Only says what this connection's transaction is doing to the CT-e, for
  // a step that holds its row but not its lock (a money cancellation).
  static void AnunciarNaTransacao(platform::db::Connection& conexao, int32_t codcte, TAtividadeCTe atividade);

  // What another station is doing to the CT-e: that of a station holding its
  // lock first, else that of any other station that said so (one holding its
  // row); nothing when none did.
  [[nodiscard]] static std::optional<TAtividadeCTe> Ocupante(platform::db::Connection& conexao, int32_t codcte);
  // "transmitindo o CT-e 110", "excluindo o CT-e 110", "gravando parcelas,
  // boleto ou lançamento do CT-e 110"…; "usando o CT-e 110" for nothing known.
  [[nodiscard]] static std::string Frase(std::optional<TAtividadeCTe> atividade, int32_t numerocte);
  // What a station refused is told: "CT-e <n> está sendo transmitido por
  // outra estação." for a request to the authority, else "Outra estação está "
  // + Frase + "." ("… está usando o CT-e <n>." when nothing is known).
  [[nodiscard]] static std::string MensagemOcupado(int32_t numerocte, std::optional<TAtividadeCTe> atividade);

 private:
  platform::db::Connection& FConexao;
  int32_t FCodCte;
  int32_t FAtividade;
  bool FObtida = false;
  std::optional<TAtividadeCTe> FOcupante;
  // The session that holds the lock: one reopened since has none to let go.
  std::uint64_t FSessao = 0;
};

}  // namespace cte::gestao
