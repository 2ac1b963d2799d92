#include "cte/management/core/TTravaCTe.h"

#include <string>

#include "platform/db/Connection.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {
// The lock's first key names the sending of a CT-e ("CTeT"), the second the CT-e;
// the numbering's locks use another first key.
constexpr int32_t kClasseTrava = 0x43546554;
// The CT-e's lock taken by that server function for the caller's transaction.
bool TentarNaTransacao(db::Connection& conexao, int32_t codcte, const std::string& funcao) {
  return conexao
      .Execute("select " + funcao + "(:classe, :cte)", {{"classe", db::Value(kClasseTrava)}, {"cte", db::Value(codcte)}})
      .field(0, 0)
      .AsBool();
}
}  // namespace

TTravaCTe::TTravaCTe(db::Connection& conexao, int32_t codcte) : FConexao(conexao), FCodCte(codcte) {
  const auto r = FConexao.Execute("select pg_try_advisory_lock(:classe, :cte)",
                                  {{"classe", db::Value(kClasseTrava)}, {"cte", db::Value(FCodCte)}});
  FObtida = r.field(0, 0).AsBool();
  FSessao = FConexao.serial();
}

TTravaCTe::~TTravaCTe() {
  if (!FObtida || !FConexao.IsOpen() || FConexao.serial() != FSessao) return;
  try {
    (void)FConexao.Execute("select pg_advisory_unlock(:classe, :cte)",
                           {{"classe", db::Value(kClasseTrava)}, {"cte", db::Value(FCodCte)}});
  } catch (...) {
    // A session that cannot run the statement is ending: the server lets the lock go with it.
  }
}

bool TTravaCTe::CompartilharNaTransacao(db::Connection& conexao, int32_t codcte) {
  return TentarNaTransacao(conexao, codcte, "pg_try_advisory_xact_lock_shared");
}

bool TTravaCTe::TravarNaTransacao(db::Connection& conexao, int32_t codcte) {
  return TentarNaTransacao(conexao, codcte, "pg_try_advisory_xact_lock");
}

std::string TTravaCTe::MensagemOcupado(int32_t numerocte) {
  return "CT-e " + std::to_string(numerocte) + " está sendo transmitido por outra estação.";
}

}  // namespace cte::gestao
