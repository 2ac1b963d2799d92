/*
 * Keeps the xmlcte rows, which hold the receipt, protocol, access key and status of a CT-e. Gravar
 * records a change on the newest row or inserts the first one, and Restaurar takes such a change
 * back if the row still holds what was written. Both run in a transaction that first locks the
 * CT-e's row in cte, so two stations working on the same CT-e take turns. The other methods go
 * through the DAO without that lock.
 */
#include "cte/management/core/TController_CteXml.h"

#include "cte/management/core/ListaPorCte.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

vx::ivxDAO<TCteXml>::Ptr TController_CteXml::GetDao() { return NovoDao<TCteXml>(); }

// With several rows for the CT-e, the one with the lowest codxmlcte.
std::unique_ptr<TCteXml> TController_CteXml::Get(int32_t codcte) {
  return GetDao()->AddWhere("codcte", codcte, vx::twIgual)->Order("codxmlcte")->Find(1)->First();
}

void TController_CteXml::Salvar(TCteXml& xml) { GetDao()->InsertOrUpdate(xml, 0); }

// Filters by codcte alone, so each xmlcte row of the CT-e gets the status.
void TController_CteXml::AtualizarStatus(int32_t codcte, const std::string& status) {
  GetDao()->Update({vx::TCampoValor::New("status", status, vx::twIgual)},
                   {vx::TCampoValor::New("codcte", codcte, vx::twIgual)});
}

namespace {

using platform::db::Value;

// The CT-e's row locked for the transaction; the newest xmlcte key, 0 for none.
int32_t TravarENovissima(platform::db::Connection& conn, int32_t codcte) {
  (void)conn.Execute("select codcte from cte where codcte = :codcte for update", {{"codcte", Value(codcte)}});
  // Read after the lock, so that another holder of it cannot insert a newer row between this read
  // and the caller's write.
  const auto r = conn.Execute("select codxmlcte from xmlcte where codcte = :codcte order by codxmlcte desc limit 1",
                              {{"codcte", Value(codcte)}});
  return r.rowCount() == 0 ? 0 : r.field(0, 0).AsInt32();
}

}  // namespace

void TController_CteXml::Gravar(int32_t codcte, int32_t empresa_id, const TAlteracao& a) {
  platform::db::Connection& conn = vx::TConexaoDAO::GetConn();
  // Opened before the lock is taken, since a "for update" lock lasts only as long as its
  // transaction.
  platform::db::Transaction t(conn);
  const int32_t cod = TravarENovissima(conn, codcte);
  // Pairs each column with the address of its optional in a. One without a value is left out of
  // the statement, which differs from one holding an empty text: that is written.
  const std::pair<const char*, const std::optional<std::string>*> colunas[] = {
      {"numerorecibo", &a.Numerorecibo},
      {"numeroprotocolo", &a.Numeroprotocolo},
      {"chaveacesso", &a.Chaveacesso},
      {"status", &a.Status}};
  // The table of this database has no company column (one issuing company).
  (void)empresa_id;
  platform::db::Params p{{"codcte", Value(codcte)}};
  if (cod > 0) {
    // Setting codcte to itself changes nothing but starts the list, so each further column can be
    // added with a leading comma and the statement stays valid with none. With only Status given
    // it reads "update xmlcte set codcte = :codcte, status = :status where codxmlcte = :cod".
    std::string sql = "update xmlcte set codcte = :codcte";
    for (const auto& [nome, valor] : colunas)
      if (valor->has_value()) {
        sql += std::string(", ") + nome + " = :" + nome;
        p.Set(nome, Value(**valor));
      }
    p.Set("cod", Value(cod));
    (void)conn.Execute(sql + " where codxmlcte = :cod", p);
  } else {
    // The same pattern for the first row: with only Status given, the columns are "codcte, status"
    // and the values ":codcte, :status".
    std::string nomes = "codcte", valores = ":codcte";
    for (const auto& [nome, valor] : colunas)
      if (valor->has_value()) {
        nomes += std::string(", ") + nome;
        valores += std::string(", :") + nome;
        p.Set(nome, Value(**valor));
      }
    (void)conn.Execute("insert into xmlcte (" + nomes + ") values (" + valores + ")", p);
  }
  t.Commit();
}

bool TController_CteXml::Restaurar(int32_t codcte, const TCteXml& anterior, const std::string& chave,
                                   const std::string& status) {
  platform::db::Connection& conn = vx::TConexaoDAO::GetConn();
  platform::db::Transaction t(conn);
  (void)TravarENovissima(conn, codcte);
  // chave and status are what the attempt wrote, not the values to bring back. The coalesce in the
  // condition lets a null column match an empty text.
  platform::db::Params p{{"codcte", Value(codcte)}, {"chave", Value(chave)}, {"status", Value(status)}};
  // Matched on what the attempt wrote: a row another station settled meanwhile
  // (its authorisation, say) is never deleted or rewound.
  const char* escrito = "coalesce(chaveacesso, '') = :chave and coalesce(status, '') = :status";
  int64_t desfeitas = 0;
  // No key means there was no row before the attempt, so undoing it is deleting the row it
  // inserted.
  if (anterior.Codxmlcte <= 0) {
    desfeitas = conn.Execute(std::string("delete from xmlcte where codcte = :codcte and ") + escrito, p).affectedRows();
  } else {
    // Otherwise the four columns return to their earlier values, on that very row and only if it
    // belongs to this CT-e.
    p.Set("recibo", Value(anterior.Numerorecibo));
    p.Set("protocolo", Value(anterior.Numeroprotocolo));
    p.Set("chaveanterior", Value(anterior.Chaveacesso));
    p.Set("statusanterior", Value(anterior.Status));
    p.Set("cod", Value(anterior.Codxmlcte));
    desfeitas = conn.Execute(std::string("update xmlcte set numerorecibo = :recibo, numeroprotocolo = :protocolo, "
                                 "chaveacesso = :chaveanterior, status = :statusanterior where codxmlcte = :cod "
                                 "and codcte = :codcte and ") +
                                 escrito,
                             p)
                    .affectedRows();
  }
  t.Commit();
  // False when no row matched any more: nothing was undone, and the row stays as the other writer
  // left it.
  return desfeitas > 0;
}

}  // namespace cte::gestao
