#pragma once
// One operation on a CT-e at a time across every station of the company
// database: a PostgreSQL session lock keyed by the CT-e, taken before its
// status is read and held until the operation ends (a request that waits for
// the authority included). A second station does not wait for it: it is told
// at once that the CT-e is being sent and changes nothing. The server lets the
// lock go by itself when the station's connection ends, so a station that
// dies in the middle never holds it.
#include <cstdint>
#include <string>

namespace platform::db {
class Connection;
}

namespace cte::gestao {

class TTravaCTe {
 public:
  // Tries the lock of that CT-e on the connection; Obtida() tells whether it
  // was taken. A failure of the database leaves as DbError.
  TTravaCTe(platform::db::Connection& conexao, int32_t codcte);
  ~TTravaCTe();
  TTravaCTe(const TTravaCTe&) = delete;
  TTravaCTe& operator=(const TTravaCTe&) = delete;

  [[nodiscard]] bool Obtida() const { return FObtida; }
  // The same lock shared, inside the caller's transaction and held to its end
  // (a step of the CT-e's money, written in one transaction): such steps of
  // several stations go on together, while a station that holds the lock
  // itself (a transmission, a change, a deletion) keeps them out and is kept
  // out by them. False, taking nothing, while another station holds it.
  [[nodiscard]] static bool CompartilharNaTransacao(platform::db::Connection& conexao, int32_t codcte);
  // The same lock alone, inside the caller's transaction and held to its end:
  // for a write that runs inside a transaction it does not own, whose failure
  // would leave a session lock that could not be let go until the
  // transaction ends. False, taking nothing, while another station holds it.
  [[nodiscard]] static bool TravarNaTransacao(platform::db::Connection& conexao, int32_t codcte);
  // "CT-e <n> está sendo transmitido por outra estação."
  [[nodiscard]] static std::string MensagemOcupado(int32_t numerocte);

 private:
  platform::db::Connection& FConexao;
  int32_t FCodCte;
  bool FObtida = false;
  // The session that holds the lock: one reopened since has none to let go.
  std::uint64_t FSessao = 0;
};

}  // namespace cte::gestao
