/*
 * Builds seven queries with bound keys at construction and runs none of them. A query has no row
 * until one of the Abrir methods gives it a key, so callers open before they read. All of them go
 * through one helper that closes, binds and opens, so what a query shows belongs to the last key
 * it was given.
 */
#include "cte/management/forms/TDMCadastroCTE.h"

#include <string>

#include "app/shell/TConexaoPrincipal.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;

namespace {

// The city shows as its name, " - " and its state; the state alone is what the
// default ICMS rate is looked up by.
std::string SqlParticipante(bool comNome) {
  // The left join keeps a participant without a city; its cidade and uf then come back null, since
  // joining text to null gives null.
  return std::string("select p.cnpjcpf, p.logradouro, p.numero, p.complemento, p.bairro, p.cep, "
                     "(c.nomecidade || ' - ' || c.uf) as cidade, p.telefone1, p.inscricaoestadualrg, c.uf") +
         (comNome ? ", p.razaossocialnome" : "") +
         " from participante p left join cidade c on c.codcidade = p.codcidade "
         "where p.codparticipante = :codparticipante";
}

std::unique_ptr<ds::Query> Nova(const std::string& sql) {
  auto q = std::make_unique<ds::Query>(app::GetConn());
  q->SetSQL(sql);
  return q;
}

void Reabrir(ds::Query& q, const char* parametro, int64_t valor) {
  // The main connection may by now be another object than at construction; a query left on the old
  // one would read there.
  if (&q.connection() != &app::GetConn()) q.SetConnection(app::GetConn());
  q.Close();
  q.Params().Set(parametro, valor);
  q.Open();
}

}  // namespace

TDMCadastroCTE::TDMCadastroCTE()
    : remetente_(Nova(SqlParticipante(false))),
      destinatario_(Nova(SqlParticipante(true))),
      tomador_(Nova(SqlParticipante(false))),
      expeditor_(Nova(SqlParticipante(false))),
      recebedor_(Nova(SqlParticipante(false))),
      cfop_(Nova("select * from cfop where codcfop = :codcfop")),
      substituido_(Nova("select codcte, numerocte, cast(datahoraemissao as date) as datahoraemissao, x.status, "
                        "x.chaveacesso from cte c left join xmlcte x using (codcte) where c.codcte = :codcte")) {}

TDMCadastroCTE::~TDMCadastroCTE() = default;

void TDMCadastroCTE::AbrirParticipante(ds::Query& q, int64_t codparticipante) {
  // A code of -3 is bound as 0, the same as no participant.
  Reabrir(q, "codparticipante", codparticipante > 0 ? codparticipante : 0);
}

void TDMCadastroCTE::AbrirCfop(int64_t codcfop) { Reabrir(*cfop_, "codcfop", codcfop); }

void TDMCadastroCTE::AbrirCteSubstituido(int64_t codcte) { Reabrir(*substituido_, "codcte", codcte); }

}  // namespace cte::gestao::telas
