/*
 * Keeps three settings queries whose edits stay in memory until they are applied, and writes CT-e
 * statuses straight to xmlcte. The usual cycle is to open, put into edit, then either save all
 * three in one transaction or cancel them. The chosen series and the folders bypass that cycle and
 * are stored at once. Opening goes through Reabrir, which first moves the queries to the current
 * main connection if it has changed.
 */
#include "cte/management/forms/TDMCTE.h"

#include <stdexcept>

#include "app/shell/TConexaoPrincipal.h"
#include "framework/TextoHelper.h"
#include "cte/management/core/TDMvxCte.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/forms/TfrmStatusCTE.h"
#include "platform/dataset/DataField.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {

// Every column of configuracaocte the screen edits (the two older
// classification columns are no longer used).
constexpr const char* kSqlConfiguracaoCTE =
    "select codconfiguracaocte, ultcodmodeloseriecte, tipodanfe, formaemissao, logodanfe, caminhorespostas, "
    "caminhoxml, ufambiente, tipoambiente, proxyhost, proxyporta, proxyusuario, proxysenha, versaodocumento, "
    "emailservidor, emailporta, emailusuario, emailsenha, emailassunto, emailconseg, emailmensagem, schemacte, rntrc, "
    "cstpadrao, aliquotaicmspadra, aliquotaporcfop, taf, nroregestadual, subtrairinssdovalorareceber, "
    "cclasstribpadraocte, cclasstribpadraocteos, cte_obspadrao, cte_aliqsn, cte_obssn from configuracaocte";

constexpr const char* kSqlConfiguracao2 = "select codconfiguracao, ativaregrasreforma from configuracao2";

constexpr const char* kSqlConfiguracaoBoleto =
    "select codconfiguracao, boleto_caminhoremessa, boleto_caminhoretorno, boleto_caminhologotipo, boleto_mensagem, "
    "boleto_moeda, boleto_especie, boleto_localpagto, boleto_instrucao1, boleto_instrucao2, boleto_sequencianumero, "
    "boleto_aceite, boleto_alterarnumeroboleto, boleto_cedentecnpjcpf, boleto_cedentenome, boleto_cedentetelefone, "
    "boleto_cedentelogradouro, boleto_cedentecomplemento, boleto_cedentebairro, boleto_cedentecidade, "
    "boleto_cedentecep, boleto_cedenteuf, boleto_cedentecodigocedente, boleto_cedenteconvenio, boleto_multa, "
    "boleto_juros, boletoporcjuros, boletoporcmultames, boleto_jurosaposvenc, boleto_desconto, "
    "banco_diasprotetosaposvencimento, boleto_diasmultaaposvencimento, boleto_diasbaixa from configuracao";

// Returns the query closed. The key column identifies the row an update is written to, so it has
// to be among the selected columns.
std::unique_ptr<ds::Query> Nova(const char* sql, const char* tabela, const char* chave) {
  auto q = std::make_unique<ds::Query>(app::GetConn());
  q->SetSQL(sql);
  q->SetUpdateTable(tabela, {chave});
  q->SetCachedUpdates(true);
  q->SetDrawDefaults(true);
  return q;
}

// A query already in edit is left untouched, so calling this again does not disturb what has been
// typed. An empty table gets an appended row, which makes the first save an insert.
void Editar(ds::Query& q) {
  if (!q.Active()) q.Open();
  if (q.Editing()) return;
  if (q.IsEmpty()) q.Append();
  else q.Edit();
}

// Both steps are needed: Cancel drops the edit still open on the row, and CancelUpdates drops
// changes already posted but not yet applied.
void Cancelar(ds::Query& q) {
  if (!q.Active()) return;
  if (q.Editing()) q.Cancel();
  q.CancelUpdates();
}

}  // namespace

TDMCTE::TDMCTE()
    : tabConfiguracaoCTE_(Nova(kSqlConfiguracaoCTE, "configuracaocte", "codconfiguracaocte")),
      tabConfiguracao2_(Nova(kSqlConfiguracao2, "configuracao2", "codconfiguracao")),
      qConfiguracaoBoleto_(Nova(kSqlConfiguracaoBoleto, "configuracao", "codconfiguracao")),
      componentes_(std::make_unique<cte::gestao::TDMvxCte>()) {
  // Remembers which connection the queries were built on; Conectar compares against it later.
  conexao_ = app::GetConn().serial();
  componentes_->ZORoCTe1().OnStatusChange = [this] { TfrmStatusCTE::Exibir(componentes_->ZORoCTe1().Status()); };
}

TDMCTE::~TDMCTE() {
  // The status handler captures this object, so it is detached before the members start to be
  // destroyed.
  if (componentes_) componentes_->ZORoCTe1().OnStatusChange = nullptr;
}

cte::TZORoCTe& TDMCTE::ZORoCTe1() { return componentes_->ZORoCTe1(); }

// The serial tells one connection from another. After a switch all three queries are left closed,
// and each must be opened again before use; AbrirConfiguracao reopens two of them and leaves the
// boleto query closed.
void TDMCTE::Conectar() {
  db::Connection& c = app::GetConn();
  if (c.serial() == conexao_) return;
  for (ds::Query* q : {tabConfiguracaoCTE_.get(), tabConfiguracao2_.get(), qConfiguracaoBoleto_.get()}) {
    q->Close();
    q->SetConnection(c);
  }
  conexao_ = c.serial();
}

// Conectar has to come first: it may close this very query, and the choice between Refresh and
// Open depends on that.
void TDMCTE::Reabrir(ds::Query& q) {
  Conectar();
  if (q.Active()) q.Refresh();
  else q.Open();
}

void TDMCTE::AbrirConfiguracao() {
  Reabrir(*tabConfiguracaoCTE_);
  Reabrir(*tabConfiguracao2_);
}

void TDMCTE::AbrirConfiguracaoBoleto() { Reabrir(*qConfiguracaoBoleto_); }

void TDMCTE::EditarConfiguracao() {
  Editar(*tabConfiguracaoCTE_);
  Editar(*tabConfiguracao2_);
  Editar(*qConfiguracaoBoleto_);
}

// Each open query has its current edit posted into the cache before the cache is applied. Closed
// queries are skipped. An exception on the way leaves Commit unreached, so the queries handled
// earlier are not stored either.
void TDMCTE::GravarConfiguracao() {
  db::Connection& conexao = app::GetConn();
  db::Transaction tx(conexao);
  for (ds::Query* q : {tabConfiguracaoCTE_.get(), tabConfiguracao2_.get(), qConfiguracaoBoleto_.get()}) {
    if (!q->Active()) continue;
    if (q->Editing()) q->Post();
    q->ApplyUpdates();
  }
  tx.Commit();
}

// A null status is read as an empty text, so an empty optional can only mean that there is no row.
// With several rows for the CT-e, the one with the lowest codxmlcte answers.
std::optional<std::string> TDMCTE::StatusXml(int32_t codcte) {
  const auto r = app::GetConn().Execute("select coalesce(status, '') from xmlcte where codcte = :c order by codxmlcte",
                                        {{"c", db::Value(codcte)}});
  if (r.rowCount() == 0) return std::nullopt;
  return r.field(0, 0).AsText();
}

// Works in a fixed order: take the lock, check the stored status, then write. The lock object
// lives to the end of the function, so it still covers the commit.
std::string TDMCTE::GravarStatusXml(int32_t codcte, const std::string& status,
                                    const std::optional<std::string>& chave) {
  db::Connection& conexao = app::GetConn();
  const TTravaCTe trava(conexao, codcte, TAtividadeCTe::Alteracao);
  if (!trava.Obtida()) {
    // The CT-e number is read only to word the message; 0 stands in when the CT-e is not found.
    const auto n = conexao.Execute("select numerocte from cte where codcte = :c", {{"c", db::Value(codcte)}});
    return TTravaCTe::MensagemOcupado(n.rowCount() == 0 ? 0 : n.field(0, 0).AsInt32(), trava.Ocupante());
  }
  // Read after the lock is obtained, so a status stored by another station just before is noticed.
  // An empty new status skips the check, which lets an existing status be cleared; a non-empty one
  // is refused if the row already has a status other than blanks.
  if (!status.empty() && !vx::Trim(StatusXml(codcte).value_or("")).empty()) return kSemStatus;
  db::Transaction tx(conexao);
  db::Params p{{"c", db::Value(codcte)}, {"s", db::Value(status)}};
  // The key is bound only when the SQL names it; without one, the stored chaveacesso is not
  // touched.
  if (chave) p.Set("k", db::Value(*chave));
  const std::string alterar = chave ? "update xmlcte set status = :s, chaveacesso = :k where codcte = :c"
                                    : "update xmlcte set status = :s where codcte = :c";
  // Zero affected rows means the CT-e has no xmlcte row yet, and only then is one inserted. Both
  // statements use the same parameter names, so one set serves them.
  if (conexao.Execute(alterar, p).affectedRows() == 0)
    conexao.Execute(chave ? "insert into xmlcte (codcte, status, chaveacesso) values (:c, :s, :k)"
                          : "insert into xmlcte (codcte, status) values (:c, :s)",
                    p);
  tx.Commit();
  return "";
}

// The row is read again before the change, and appended when the table is still empty.
void TDMCTE::GravarUltimaSerie(int32_t codmodeloserie) {
  ds::Query& q = *tabConfiguracaoCTE_;
  Reabrir(q);
  Editar(q);
  q.FieldByName("ultcodmodeloseriecte").SetValue(db::Value(codmodeloserie));
  q.ApplyUpdates();
}

void TDMCTE::CancelarConfiguracao() {
  Cancelar(*tabConfiguracaoCTE_);
  Cancelar(*tabConfiguracao2_);
  Cancelar(*qConfiguracaoBoleto_);
}

void TDMCTE::GravarPastaConfiguracao(const std::string& coluna, const std::string& pasta) {
  // A column name cannot be bound as a parameter and is joined into the SQL text below, so only
  // these two names may get past this point.
  if (coluna != "caminhorespostas" && coluna != "caminhoxml")
    throw std::invalid_argument("Coluna de pasta desconhecida: " + coluna);
  ds::Query& q = *tabConfiguracaoCTE_;
  db::Connection& conexao = app::GetConn();
  const ds::DataField& chave = q.FieldByName("codconfiguracaocte");
  // An update needs a row that exists in the table: the query open and not empty, its key filled
  // in, and the row not one still being appended. Otherwise the folder is inserted.
  if (q.Active() && !q.IsEmpty() && !chave.Value().IsNull() && q.state() != ds::DataSet::State::Insert) {
    conexao.Execute("update configuracaocte set " + coluna + " = :pasta where codconfiguracaocte = :chave",
                    {{"pasta", db::Value(pasta)}, {"chave", chave.Value()}});
  } else {
    // No stored row yet: the folder becomes the row's first value.
    conexao.Execute("insert into configuracaocte (" + coluna + ") values (:pasta)", {{"pasta", db::Value(pasta)}});
  }
  // The screen shows it; the pending edit it makes is written again by
  // Confirmar (the same value) or dropped by Cancelar (the row keeps it).
  if (q.Active() && !q.Editing()) q.Edit();
  q.FieldByName(coluna).SetValue(db::Value(pasta));
}

}  // namespace cte::gestao::telas
