/*
 * Hands out CT-e numbers by reading the highest one used, in stored CT-e or in the record of sent
 * numbers, and adding one. NumerarEGravar does this under a lock that lasts as long as its
 * transaction, so the number is read and stored before the next station reads.
 */
#include "cte/management/core/TNumeracaoCTe.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {
// The lock's first key names the CT-e numbering, the second the model/series.
constexpr int32_t kClasseBloqueio = 0x43546500;  // "CTe\0"
constexpr const char* kUnicoNumero = "23505";
}  // namespace

int32_t TNumeracaoCTe::UltimoNumero(db::Connection& conexao, int32_t codmodeloserie) {
  // Each side falls back to 0, so the result is never null. With 41 stored and 43 sent, it is 43
  // and the next CT-e gets 44.
  const auto r = conexao.Execute(
      "select greatest((select coalesce(max(numerocte), 0) from cte where codmodeloserie = :serie), "
      "(select coalesce(max(numerocte), 0) from ctenumeroenviado where codmodeloserie = :serie))",
      {{"serie", db::Value(codmodeloserie)}});
  return r.field(0, 0).AsInt32();
}

int32_t TNumeracaoCTe::UltimoNumeroBloqueado(db::Connection& conexao, int32_t codmodeloserie) {
  conexao.Execute("select pg_advisory_xact_lock(:classe, :serie)",
                  {{"classe", db::Value(kClasseBloqueio)}, {"serie", db::Value(codmodeloserie)}});
  return UltimoNumero(conexao, codmodeloserie);
}

void TNumeracaoCTe::RegistrarEnviado(db::Connection& conexao, int32_t codcte) {
  // Marking the same number twice is harmless: the conflict is ignored.
  conexao.Execute(
      "insert into ctenumeroenviado (codmodeloserie, numerocte) select codmodeloserie, numerocte from cte "
      "where codcte = :c and codmodeloserie is not null and numerocte > 0 on conflict do nothing",
      {{"c", db::Value(codcte)}});
}

int32_t TNumeracaoCTe::NumerarEGravar(db::Connection& conexao, int32_t codmodeloserie, int32_t primeiro,
                                      const std::function<void(int32_t numero)>& gravar) {
  // Each pass opens its own transaction, rolled back at the end of a failed pass, which also frees
  // the lock.
  for (int tentativa = 0;; ++tentativa) {
    db::Transaction tx(conexao);
    const int32_t ultimo = UltimoNumeroBloqueado(conexao, codmodeloserie);
    const int32_t numero = ultimo > 0 ? ultimo + 1 : primeiro;
    if (numero < 1) return 0;
    try {
      gravar(numero);
      tx.Commit();
      return numero;
    } catch (const db::DbError& e) {
      // Only a unique violation on the first pass is retried.
      if (e.sqlState() != kUnicoNumero || tentativa > 0) throw;
      // Taken without the lock since it was read: once more, with the next one.
    }
  }
}

}  // namespace cte::gestao
