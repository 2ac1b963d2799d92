/*
 * Builds the display text for a connected company from the open connection alone, joining host and
 * port as in "servidor" and 5432 giving "servidor:5432".
 */
#include "app/TEmpresaConectada.h"

#include "platform/db/Catalogue.h"
#include "platform/db/Connection.h"

namespace app {

TEmpresaConectada TEmpresaConectada::Ler(platform::db::Connection& conexao) {
  TEmpresaConectada empresa;
  empresa.banco = QString::fromStdString(platform::db::Catalogue::CurrentDatabase(conexao));
  empresa.servidor = QString::fromStdString(conexao.host()) + ":" + QString::number(conexao.port());
  return empresa;
}

}  // namespace app
