#pragma once
// The number of a new CT-e, taken where two stations cannot both take it: in
// the save's own transaction, under a transaction-level advisory lock of the
// model/series, from the highest number stored. The unique index on
// model/series and number catches a number taken without the lock; the save
// then runs once more with the next one. A number that went out in a request
// to the authority stays taken after its CT-e is deleted (ctenumeroenviado).
#include <cstdint>
#include <functional>

namespace platform::db {
class Connection;
}

namespace cte::gestao {

class TNumeracaoCTe {
 public:
  // Runs gravar(numero) in one transaction on the connection, with numero the
  // highest number of the model/series + 1, or primeiro when the series has no
  // numbered CT-e yet (the caller asked the user before: no question is ever
  // asked while the lock is held). gravar writes the number with the rest of
  // the save. A save refused because that number was taken meanwhile is
  // rolled back and run again once with the next number. Returns the number
  // saved; 0 (nothing run) when the series is empty and primeiro is below 1.
  // Other errors leave the transaction rolled back and reach the caller.
  static int32_t NumerarEGravar(platform::db::Connection& conexao, int32_t codmodeloserie, int32_t primeiro,
                                const std::function<void(int32_t numero)>& gravar);

  // The highest number stored for the model/series or sent to the authority
  // in it, read without the lock (to know whether the first number must be
  // asked); 0 when none.
  [[nodiscard]] static int32_t UltimoNumero(platform::db::Connection& conexao, int32_t codmodeloserie);

  // Within the caller's transaction: waits for the model/series' lock (held
  // to the transaction's end) and returns the highest number stored; 0 when none.
  [[nodiscard]] static int32_t UltimoNumeroBloqueado(platform::db::Connection& conexao, int32_t codmodeloserie);

  // Marks the number of the CT-e as sent to the authority, before its request
  // leaves: from then on no other CT-e of the series is given it.
  static void RegistrarEnviado(platform::db::Connection& conexao, int32_t codcte);
};

}  // namespace cte::gestao
