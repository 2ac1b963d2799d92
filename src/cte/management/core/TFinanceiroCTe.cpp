#include "cte/management/core/TFinanceiroCTe.h"

#include <cmath>

#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "cte/management/core/TTravaCTe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {
std::vector<TOpcaoLista> Lista(db::Connection& conexao, const char* sql) {
  std::vector<TOpcaoLista> r{{0, ""}};
  const auto res = conexao.ExecuteRaw(sql);
  for (int i = 0; i < res.rowCount(); ++i) r.push_back({res.field(i, 0).AsInt32(), res.field(i, 1).AsText()});
  return r;
}
}  // namespace

bool TFinanceiroCTe::TemLivroCaixa(db::Connection& conexao, int32_t codcte) {
  return conexao.Execute("select exists (select 1 from livrocaixa where codfrete = :codfrete)",
                         {{"codfrete", db::Value(codcte)}})
      .field(0, 0)
      .AsBool();
}

int32_t TFinanceiroCTe::GravarLivroCaixa(db::Connection& conexao, const TLancamentoCaixaCTe& l) {
  const vx::TDate dia(std::floor(l.datahoraemissao.value));
  const auto r = conexao.Execute(
      "insert into livrocaixa (codfrete, codcliente, codplanoconta, codformapagamento, valor, tipo, "
      "datalancamento, descricao) values (:codfrete, :codcliente, :codplanoconta, :codformapagamento, :valor, 'E', "
      ":datalancamento, :descricao) returning codlivrocaixa",
      {{"codfrete", db::Value(l.codcte)},
       {"codcliente", db::Value(l.codcliente)},
       {"codplanoconta", db::Value(l.codplanoconta)},
       {"codformapagamento", db::Value(l.codformapagamento)},
       {"valor", db::Value(l.valor)},
       {"datalancamento", l.datahoraemissao.value == 0 ? db::Value() : db::Value(dia)},
       {"descricao", db::Value("Movimentação CT-e Nº: " + std::to_string(l.numerocte))}});
  return r.field(0, 0).AsInt32();
}

int64_t TFinanceiroCTe::RemoverLivroCaixa(db::Connection& conexao, int32_t codcte) {
  return conexao.Execute("delete from livrocaixa where codfrete = :codfrete", {{"codfrete", db::Value(codcte)}})
      .affectedRows();
}

int64_t TFinanceiroCTe::RemoverContasReceber(db::Connection& conexao, int32_t codcte) {
  return conexao.Execute("delete from contasareceber where codcte = :codcte", {{"codcte", db::Value(codcte)}})
      .affectedRows();
}

int64_t TFinanceiroCTe::RemoverPorIndicador(db::Connection& conexao, int32_t codcte, const std::string& indicador) {
  if (indicador == kPago) return RemoverLivroCaixa(conexao, codcte);
  if (indicador == kAPagar) return RemoverContasReceber(conexao, codcte);
  return 0;
}

int32_t TFinanceiroCTe::SubstituirPorLivroCaixa(db::Connection& conexao, const TLancamentoCaixaCTe& l,
                                                const std::string& substituido) {
  db::Transaction tx(conexao);
  (void)RemoverPorIndicador(conexao, l.codcte, substituido);
  const int32_t cod = GravarLivroCaixa(conexao, l);
  tx.Commit();
  return cod;
}

std::string TFinanceiroCTe::Indicador(db::Connection& conexao, int32_t codcte) {
  const auto r = conexao.Execute("select coalesce(indicadordepagamento, '') from cte where codcte = :c",
                                 {{"c", db::Value(codcte)}});
  return r.rowCount() == 0 ? std::string() : r.field(0, 0).AsText();
}

namespace {
constexpr const char* kSqlCancelado =
    "select exists (select 1 from xmlcte x where x.codcte = c.codcte and lower(trim(x.status)) = 'cancelada') "
    "from cte c where c.codcte = :c";
}  // namespace

bool TFinanceiroCTe::Cancelado(db::Connection& conexao, int32_t codcte) {
  const auto r = conexao.Execute(kSqlCancelado, {{"c", db::Value(codcte)}});
  return r.rowCount() > 0 && r.field(0, 0).AsBool();
}

bool TFinanceiroCTe::TravarLinha(db::Connection& conexao, int32_t codcte, bool exclusiva) {
  const db::Params p{{"c", db::Value(codcte)}};
  const auto n = conexao.Execute("select coalesce(numerocte, 0) from cte where codcte = :c", p);
  if (n.rowCount() == 0) return false;
  TEsperaOutraEstacao espera(conexao, "o CT-e " + std::to_string(n.field(0, 0).AsInt32()));
  return espera
      .Linha(exclusiva ? "select 1 from cte where codcte = :c for update skip locked"
                       : "select 1 from cte where codcte = :c for key share skip locked",
             "select exists (select 1 from cte where codcte = :c)", p)
      .has_value();
}

bool TFinanceiroCTe::TravarECancelado(db::Connection& conexao, int32_t codcte) {
  // Not while another station sends or changes the CT-e (its deletion above all).
  if (!TTravaCTe::CompartilharNaTransacao(conexao, codcte)) {
    const auto n = conexao.Execute("select numerocte from cte where codcte = :c", {{"c", db::Value(codcte)}});
    throw EvxCTe(TTravaCTe::MensagemOcupado(n.rowCount() > 0 ? n.field(0, 0).AsInt32() : 0));
  }
  // The lock first, the status in a statement of its own: only a statement
  // begun once the lock is held sees what the holder before it committed.
  (void)TravarLinha(conexao, codcte, false);
  return Cancelado(conexao, codcte);
}

std::vector<TOpcaoLista> TFinanceiroCTe::PlanosConta(db::Connection& conexao) {
  return Lista(conexao, "select codplanoconta, coalesce(descicao, '') from planoconta "
                           "order by descicao collate \"pt-BR-x-icu\", codplanoconta");
}

std::vector<TOpcaoLista> TFinanceiroCTe::FormasPagamento(db::Connection& conexao) {
  return Lista(conexao,
               "select codformapagamento, coalesce(descricao, '') from formapagamento "
               "order by descricao collate \"pt-BR-x-icu\", codformapagamento");
}

}  // namespace cte::gestao
