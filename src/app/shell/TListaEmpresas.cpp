#include "app/shell/TListaEmpresas.h"

#include "platform/db/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <stdexcept>

#include "app/shell/TShell.h"

namespace app {

namespace db = platform::db;

std::string TListaEmpresas::NomeEmpresa(const TConfiguracaoBanco& configuracao, const std::string& banco) {
  db::Connection login(configuracao.Parametros(banco));
  // Names resolve in the system catalogue first and then in public only: no
  // function or operator of another schema stands in for the catalogue's.
  (void)login.ExecuteRaw("select pg_catalog.set_config('search_path', 'pg_catalog, public', false)");
  // Reading a view runs its functions as whoever reads it: emitente is read
  // only when it is a plain table of the role the program logs in as.
  const db::Result tabela = login.ExecuteRaw(
      "select c.relkind = 'r' and c.relowner = (select r.oid from pg_catalog.pg_roles r where r.rolname = current_user) "
      "from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
      "where n.nspname = 'public' and c.relname = 'emitente'");
  if (tabela.rowCount() == 0) return kSemEmitente;
  if (!tabela.field(0, 0).AsBool())
    throw std::runtime_error("emitente of " + banco + " is not a table of the program's role");
  const db::Result r =
      login.ExecuteRaw("select codemitente, razaosocial from public.emitente e order by codemitente limit 1");
  if (r.rowCount() == 0 || r.field(0, 0).IsNull() || r.field(0, 0).AsInt64() < 1) return kSemEmitente;
  return r.field(0, 1).AsText();
}

void TListaEmpresas::Listar(const TConfiguracaoBanco& configuracao, platform::dataset::MemDataSet& lista,
                            std::string& ultimoBanco) {
  ultimoBanco.clear();
  lista.Close();
  lista.ClearRows();
  db::Connection servidor(configuracao.Parametros({}));
  const auto bancos = db::Catalogue::CompanyDatabases(servidor);
  if (bancos.empty()) throw std::runtime_error("the server holds no company database");
  for (const auto& banco : bancos) {
    ultimoBanco = banco;
    try {
      lista.AddRow({NomeEmpresa(configuracao, banco), banco});
    } catch (const std::exception&) {
      // A database that cannot be opened, or whose emitente is not the
      // program's own table, is left out of the list.
    }
  }
  lista.Open();
  if (!lista.Locate("banco", {configuracao.nome})) {
    lista.Last();
    lista.Next();  // no current row: the box shows nothing until a company is picked
  }
}

}  // namespace app

namespace app {

std::unique_ptr<platform::dataset::MemDataSet> TListaEmpresas::NovaLista() {
  auto lista = std::make_unique<platform::dataset::MemDataSet>();
  lista->AddColumn("empresa", db::FieldType::String, 100);
  lista->AddColumn("banco", db::FieldType::String, 100);
  lista->DeclareField("empresa", platform::dataset::FieldDeclaration().ReadOnly(true));
  lista->DeclareField("banco", platform::dataset::FieldDeclaration().ReadOnly(true));
  return lista;
}

bool TListaEmpresas::ListaEmpresas(const TConfiguracaoBanco& configuracao, platform::dataset::MemDataSet& lista,
                                   IAlerta& alerta) {
  std::string ultimo;
  try {
    Listar(configuracao, lista, ultimo);
    return true;
  } catch (const std::exception&) {
    (void)alerta.Alerta(ultimo, TTipoAlerta::TAPressioneESC);
    (void)alerta.Alerta("Não foi possível Conectar ao Banco de Dados.", TTipoAlerta::TAPressioneESC);
    return false;
  }
}

}  // namespace app
