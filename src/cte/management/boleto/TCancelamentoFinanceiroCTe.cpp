/*
 * Cancels the open receivables and boletos of a cancelled CT-e and builds the Portuguese texts
 * shown before and after. Abertos counts what is open without locking, and Pergunta turns that
 * count into a question. Cancelar then locks the CT-e's row and its boletos' rows, updates both
 * tables in one transaction and returns its own counts, which Resultado words. Boletos with status
 * R or T are not changed, only listed, so that both texts can tell the user to ask the bank.
 */
#include "cte/management/boleto/TCancelamentoFinanceiroCTe.h"

#include "app/shell/TUteis.h"
#include "cte/management/boleto/TBoletoCTe.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {

// Both conditions are spliced after "and" in the counts and in the updates alike, so the question
// and the cancellation select rows by the same rule. An "or" inside either one would need its own
// parentheses.
constexpr const char* kParcelaAberta = TCancelamentoFinanceiroCTe::kParcelaAberta;
constexpr const char* kBoletoAberto = TCancelamentoFinanceiroCTe::kBoletoAberto;

std::string Quantos(int64_t n, const char* um, const char* varios) {
  return std::to_string(n) + " " + (n == 1 ? um : varios);
}

// Adds the remitted boletos below the text. With an empty text they stand alone, without a leading
// line break; with none remitted the text comes back unchanged.
std::string ComRemetidos(std::string texto, const TFinanceiroAbertoCTe& a) {
  const std::string remetidos = TCancelamentoFinanceiroCTe::Remetidos(a.remetidos);
  if (!remetidos.empty()) texto += (texto.empty() ? "" : "\r\n") + remetidos;
  return texto;
}

// A null status reads as 'A' and so is left out. The left join keeps a boleto whose bank is not
// found, with an empty bank name that Nome then omits.
std::vector<TBoletoRemetidoCTe> LerRemetidos(db::Connection& c, int32_t codcte) {
  const auto r = c.Execute(
      "select b.codboleto, coalesce(b.numero, ''), coalesce(b.nossonumero, 0), coalesce(bc.nomebanco, '') "
      "from boleto b left join banco bc on bc.codbanco = b.codbanco where b.codcte = :c "
      "and trim(coalesce(b.status, 'A')) in ('R', 'T') order by b.codboleto",
      {{"c", db::Value(codcte)}});
  std::vector<TBoletoRemetidoCTe> v;
  for (int i = 0; i < r.rowCount(); ++i)
    v.push_back({r.field(i, 0).AsInt32(), app::TUteis::Trim(r.field(i, 1).AsText()), r.field(i, 2).AsInt32(),
                 app::TUteis::Trim(r.field(i, 3).AsText())});
  return v;
}

}  // namespace

// Picks the ending that agrees with what Partes lists: feminine for instalments alone, masculine
// as soon as a boleto is present. One instalment gives fs, one boleto alone ms, and 2 instalments
// with 1 boleto mp.
std::string TCancelamentoFinanceiroCTe::Concordancia(const TFinanceiroAbertoCTe& a, const char* fs, const char* fp,
                                                     const char* ms, const char* mp) {
  if (a.boletos == 0) return a.parcelas == 1 ? fs : fp;
  return a.parcelas == 0 && a.boletos == 1 ? ms : mp;
}

std::string TCancelamentoFinanceiroCTe::Partes(const TFinanceiroAbertoCTe& a) {
  std::string r;
  if (a.parcelas > 0) r = Quantos(a.parcelas, "parcela", "parcelas");
  if (a.boletos > 0) r += (r.empty() ? "" : " e ") + Quantos(a.boletos, "boleto", "boletos");
  return r;
}

std::string TCancelamentoFinanceiroCTe::Nome(const TBoletoRemetidoCTe& b) {
  return "Boleto nº " + b.numero + " (nosso número " + std::to_string(b.nossonumero) +
         (b.banco.empty() ? "" : ", " + b.banco) + ")";
}

// Takes no lock, so the numbers may be out of date by the time the user answers; Cancelar counts
// again from the rows it changes.
TFinanceiroAbertoCTe TCancelamentoFinanceiroCTe::Abertos(db::Connection& c, int32_t codcte) {
  TFinanceiroAbertoCTe a;
  const db::Params p{{"c", db::Value(codcte)}};
  const auto contar = [&](const char* tabela, const char* aberto) {
    return c.Execute(std::string("select count(*) from ") + tabela + " where codcte = :c and " + aberto, p)
        .field(0, 0)
        .AsInt64();
  };
  a.parcelas = contar("contasareceber", kParcelaAberta);
  a.boletos = contar("boleto", kBoletoAberto);
  a.remetidos = LerRemetidos(c, codcte);
  return a;
}

// Must run inside the caller's transaction, since the row locks last only until it ends. The first
// query takes the free rows and skips those held elsewhere; the second counts them all, so a
// difference means another station still holds some.
void TCancelamentoFinanceiroCTe::TravarBoletos(db::Connection& c, int32_t codcte) {
  TEsperaOutraEstacao espera(c, "os boletos do CT-e");
  espera.Linhas("select codboleto from boleto where codcte = :c for update skip locked",
                "select count(*) from boleto where codcte = :c", {{"c", db::Value(codcte)}});
}

TFinanceiroAbertoCTe TCancelamentoFinanceiroCTe::Cancelar(db::Connection& c, int32_t codcte) {
  const db::Params p{{"c", db::Value(codcte)}};
  db::Transaction tx(c);
  // The lock first: the statements after it see every boleto and instalment
  // a generation that held the CT-e's row before committed.
  // Said first, so a station that waits for the row can tell why.
  TTravaCTe::AnunciarNaTransacao(c, codcte, TAtividadeCTe::CancelamentoFinanceiro);
  // Cancelado is read only after the row is locked, so the answer cannot change before the commit.
  // If either check fails, it raises before any update has run.
  if (!TFinanceiroCTe::TravarLinha(c, codcte, true) || !TFinanceiroCTe::Cancelado(c, codcte))
    throw EvxCTe(kCTeNaoCancelado);
  // Then its boletos' rows, the lock a remittance takes: one in course ends
  // first (its boleto then reads remitted and stays), one after leaves them out.
  TravarBoletos(c, codcte);
  TFinanceiroAbertoCTe feito;
  // The boletos' own receivables first, while their boletos still read open.
  (void)c.Execute(std::string("update contasareceber set situacao = '") + kSituacaoCancelada +
                      "' where " + kParcelaAberta + " and codboleto in (select codboleto from boleto where codcte = :c "
                      "and " + kBoletoAberto + ")",
                  p);
  // The count of the update above is discarded: feito.parcelas holds only the rows changed by the
  // last update, which looks for instalments by codcte and not through a boleto.
  feito.boletos = c.Execute(std::string("update boleto set status = '") + TBoletoCTe::kStatusCancelado +
                                "' where codcte = :c and " + kBoletoAberto,
                            p)
                      .affectedRows();
  feito.parcelas = c.Execute(std::string("update contasareceber set situacao = '") + kSituacaoCancelada +
                                 "' where codcte = :c and " + kParcelaAberta,
                             p)
                       .affectedRows();
  // Read under the boletos' locks, so it includes those a remittance finished while this station
  // waited.
  feito.remetidos = LerRemetidos(c, codcte);
  tx.Commit();
  return feito;
}

// With 2 instalments and 1 boleto it asks about "2 parcelas e 1 boleto" and ends in
// "cancelá-los?".
std::string TCancelamentoFinanceiroCTe::Pergunta(const TFinanceiroAbertoCTe& a) {
  return ComRemetidos("O CT-e cancelado tem " + Partes(a) + " em aberto. Deseja cancelá-" +
                          TCancelamentoFinanceiroCTe::Concordancia(a, "la", "las", "lo", "los") + "?",
                      a);
}

// One instalment gives "Cancelada: 1 parcela."; when nothing was cancelled only the remitted lines
// remain, or an empty string if there are none.
std::string TCancelamentoFinanceiroCTe::Resultado(const TFinanceiroAbertoCTe& a) {
  return ComRemetidos(a.NadaACancelar() ? std::string()
                                        : "Cancelad" + TCancelamentoFinanceiroCTe::Concordancia(a, "a", "as", "o", "os") + ": " + Partes(a) + ".",
                      a);
}

std::string TCancelamentoFinanceiroCTe::Remetidos(const std::vector<TBoletoRemetidoCTe>& remetidos) {
  std::string r;
  for (const auto& b : remetidos) {
    // The break goes between lines only, and an empty list gives an empty string, which
    // ComRemetidos relies on.
    if (!r.empty()) r += "\r\n";
    r += Nome(b) + " já enviado em remessa: continua em aberto no banco; peça a baixa ao banco.";
  }
  return r;
}

}  // namespace cte::gestao
