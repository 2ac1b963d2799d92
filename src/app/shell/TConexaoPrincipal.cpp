#include "app/shell/TConexaoPrincipal.h"

#include <stdexcept>

#include "app/shell/TLogErro.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/DbError.h"

namespace app {
namespace {

namespace db = platform::db;
namespace ds = platform::dataset;

constexpr const char* kSqlEmitente =
    "select e.codemitente, e.codcidade, e.razaosocial, e.nomefantasia, e.responsavel, e.cep, e.logradouro, e.numero, "
    "e.complemento, e.bairro, e.telefone, e.fax, e.celular, e.cnpjcpf, e.inscricaoestadualrg, e.inscricaomunicipal, "
    "e.email, e.site, e.cnaeprimario, e.cnaesecundario, e.codregime, e.cpfresponsavel, e.cei, e.farmacia, e.industria, "
    "e.atividadepreponderante, e.whatsapp, rg.nomeregime, c.nomecidade, c.uf, c.codigomunicipio, cr.crt, "
    "1058 as codpais, cast('BRASIL' as varchar(10)) as nomepais, cast('' as varchar(20)) as iest "
    "from emitente e "
    "inner join vcrtemitente cr on cr.codemitente = e.codemitente "
    // Left joins: the regime is optional on the issuing-company form, and a row
    // hidden by an inner join would make the company look as if it had none (and
    // the form would then start a second row).
    "left join cidade c on c.codcidade = e.codcidade "
    "left join regimetributario rg on rg.codregime = e.codregime";


}  // namespace

TConexaoPrincipal& TConexaoPrincipal::Instancia() {
  static TConexaoPrincipal instancia;
  return instancia;
}

TConexaoPrincipal::TConexaoPrincipal() = default;

void TConexaoPrincipal::DBPostgresError(const std::exception& erro) {
  // The log keeps the server's words and the statement, and the picture of
  // the windows at the moment of the error. Nothing is shown here: the error
  // still reaches the step that ran the statement, which tells the clerk in
  // Portuguese; a second message from here would make two for one action.
  TLogErro::GravaLog({}, {}, "Conexao Banco de Dados", std::string("Erro de Conexão com o Banco de Dados\r\n") + erro.what(),
                     false, true);
}

void TConexaoPrincipal::Abrir(const db::ConnectionParams& parametros) {
  Desconectar();
  // One connection object for the program's life, reopened in place: callers
  // keep GetConn() references across a change of company.
  if (conexao_) {
    conexao_->Reopen(parametros);
  } else {
    conexao_ = std::make_unique<db::Connection>(parametros);
    conexao_->SetErrorObserver([](const db::DbError& e) { DBPostgresError(e); });
  }
  aberta_ = true;
  parametros_ = parametros;
  // The controllers' data-access objects work on this connection too.
  vx::TConexaoDAO::Define(conexao_.get());
  auto bind = [this](std::unique_ptr<ds::Query>& q) {
    if (!q) q = std::make_unique<ds::Query>(*conexao_);
    else q->SetConnection(*conexao_);
  };
  bind(tabEmitente_);
  bind(qConfiguracao_);
  bind(qAtivaRegras_);
  bind(tabConfiguracaoBackup_);
  tabEmitente_->SetSQL(kSqlEmitente);
  tabEmitente_->SetUpdateTable("emitente", {"codemitente"});
  tabEmitente_->SetWriteTableColumnsOnly(true);
  tabEmitente_->SetDrawDefaults(true);
  tabEmitente_->SetCachedUpdates(true);
  qConfiguracao_->SetSQL("select * from configuracao c1 cross join configuracao2 c2");
  qAtivaRegras_->SetSQL("select codconfiguracao, ativourtautomatico, ativaregrasreforma from configuracao2");
  qAtivaRegras_->SetUpdateTable("configuracao2", {"codconfiguracao"});
  qAtivaRegras_->SetCachedUpdates(true);
  tabConfiguracaoBackup_->SetSQL(
      "select codconfiguracao, horabackup, copiasegurancaautomatica, naoefetuarcopia, emailbackup, servidoremailbackup, "
      "portaemailbackup, usuarioemailbackup, senhaemailbackup from configuracao");
  tabConfiguracaoBackup_->SetUpdateTable("configuracao", {"codconfiguracao"});
  tabConfiguracaoBackup_->SetCachedUpdates(true);
}

void TConexaoPrincipal::ConectarServidor(const TConfiguracaoBanco& configuracao) {
  configuracao_ = configuracao;
  Abrir(configuracao.Parametros({}));
}

void TConexaoPrincipal::Conectar(const db::ConnectionParams& parametros) { Abrir(parametros); }

void TConexaoPrincipal::AtivarBanco(const std::string& banco) { Abrir(parametros_.WithDatabase(banco)); }

void TConexaoPrincipal::Desconectar() {
  for (auto* q : {tabEmitente_.get(), qConfiguracao_.get(), qAtivaRegras_.get(), tabConfiguracaoBackup_.get()})
    if (q != nullptr) q->Close();
  if (!conexao_) return;
  vx::TConexaoDAO::Define(nullptr);  // its pooled statements go with the session
  aberta_ = false;
  conexao_->Close();
}

ds::Query& TConexaoPrincipal::Q(const std::unique_ptr<ds::Query>& q) {
  if (!q) throw std::logic_error("the program is not connected to a database");
  return *q;
}

db::Connection& TConexaoPrincipal::GetConn() {
  if (!conexao_ || !aberta_) throw std::logic_error("the program is not connected to a database");
  return *conexao_;
}

std::string TConexaoPrincipal::VersaoPdv() {
  const auto r = GetConn().Execute("select versao from dadospaf");
  return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string() : r.field(0, 0).AsText();
}

}  // namespace app
