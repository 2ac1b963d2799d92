/*
 * Keeps the one process-wide connection pointer, without owning it: Define swaps it and GetConn
 * lends it out.
 */
#include "framework/controllers/TConexaoDAO.h"

#include <atomic>

#include "framework/dao/EvxDAO.h"
#include "framework/dao/TvxPoolQuery.h"

namespace vx {
namespace {
std::atomic<platform::db::Connection*> gConexao{nullptr};
}

void TConexaoDAO::Define(platform::db::Connection* aConnection) {
  platform::db::Connection* anterior = gConexao.exchange(aConnection);
  // Setting the same connection again keeps its pooled statements.
  if (anterior != nullptr && anterior != aConnection) TvxPoolQuery::DescartarConexao(*anterior);
}

platform::db::Connection& TConexaoDAO::GetConn() {
  // Read once, so the pointer tested is the pointer returned.
  platform::db::Connection* c = gConexao.load();
  if (c == nullptr) throw EvxDAO("nenhuma conexão principal definida para o acesso a dados");
  return *c;
}

}  // namespace vx
