/*
 * Reads and changes the money tied to a CT-e: its instalments in contasareceber and its entries in
 * livrocaixa. Ler takes a snapshot on which the clerk is asked. SubstituirPorLivroCaixa and
 * RemoverSubstituidos then open a transaction, lock through TravarParaFinanceiro, compare the
 * snapshot through ExigirComoLido and only then write. The smaller methods open no transaction, so
 * a caller using them directly must supply its own where a lock has to last or several writes must
 * stand together.
 */
#include "cte/management/core/TFinanceiroCTe.h"

#include <cmath>

#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "cte/management/core/TTravaCTe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/types/NumeroTexto.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {
std::vector<TOpcaoLista> Lista(db::Connection& conexao, const char* sql) {
  // The list opens with code 0 and an empty text, so it is never empty and offers "none chosen"
  // even when the table has no rows.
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

// Inserts without looking for an earlier entry; SubstituirPorLivroCaixa asks TemLivroCaixa first.
// A direct caller has to do the same or the CT-e gets a second entry.
int32_t TFinanceiroCTe::GravarLivroCaixa(db::Connection& conexao, const TLancamentoCaixaCTe& l) {
  // The whole part of the value is the day and the fraction is the time: 45000.75 becomes 45000. A
  // value of 0 means no emission date, and null is stored below instead of day zero.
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

// Instalments outside the kParcelaAberta condition are left alone, so a result of 0 is normal and
// not an error.
int64_t TFinanceiroCTe::RemoverParcelasAbertas(db::Connection& conexao, int32_t codcte) {
  return conexao
      .Execute(std::string("delete from contasareceber where codcte = :codcte and ") + kParcelaAberta,
               {{"codcte", db::Value(codcte)}})
      .affectedRows();
}

// Any indicator other than kAPagar has no instalments to take away, so 0 is returned without
// touching the database.
int64_t TFinanceiroCTe::RemoverPorIndicador(db::Connection& conexao, int32_t codcte, const std::string& indicador) {
  if (indicador == kAPagar) return RemoverParcelasAbertas(conexao, codcte);
  return 0;
}

int32_t TFinanceiroCTe::SubstituirPorLivroCaixa(db::Connection& conexao, const TLancamentoCaixaCTe& l,
                                                const std::string& substituido) {
  // The order matters. The lock comes before the reads, so that they see what its previous holder
  // committed, and the checks come before the delete, so a refusal throws with nothing changed.
  // The delete and the insert share one commit, so the instalments cannot vanish without the cash
  // entry that replaces them.
  db::Transaction tx(conexao);
  (void)TravarParaFinanceiro(conexao, l.codcte);
  // Without a snapshot this comparison is skipped and only the check for an existing entry
  // remains.
  if (l.lido) ExigirComoLido(conexao, *l.lido);
  // Asked once: another station's entry written since the question stands alone.
  if (TemLivroCaixa(conexao, l.codcte)) throw EvxCTe(kJaTemLivroCaixa);
  (void)RemoverPorIndicador(conexao, l.codcte, substituido);
  const int32_t cod = GravarLivroCaixa(conexao, l);
  tx.Commit();
  return cod;
}

int64_t TFinanceiroCTe::RemoverSubstituidos(db::Connection& conexao, const TDinheiroCTe& lido,
                                            const std::string& substituido) {
  // Only instalments are ever replaced: nothing else to lock for.
  if (substituido != kAPagar) return 0;
  // Same order as in SubstituirPorLivroCaixa: lock, compare, delete, commit. The count returned
  // covers only instalments removed by this call.
  db::Transaction tx(conexao);
  (void)TravarParaFinanceiro(conexao, lido.codcte);
  ExigirComoLido(conexao, lido);
  const int64_t n = RemoverPorIndicador(conexao, lido.codcte, substituido);
  tx.Commit();
  return n;
}

double TDinheiroCTe::Restante() const {
  // Each side is rounded to whole cents before subtracting, which keeps binary fractions out of
  // the result: 150.10 less 100.05 is 15010 - 10005 = 5005 cents, or 50.05. Receiving more than
  // the total gives 0, never a negative rest.
  const auto centavos = std::llround(valortotal * 100.0) - std::llround(recebido.Total() * 100.0);
  return centavos > 0 ? static_cast<double>(centavos) / 100.0 : 0.0;
}

TRecebidoCTe TFinanceiroCTe::Recebido(db::Connection& conexao, int32_t codcte) {
  const db::Params p{{"c", db::Value(codcte)}};
  // Summed in cents, so two readings of the same rows compare equal whatever
  // order they are added in. The rest of those received in part is read too:
  // a further receipt on one of them changes what the clerk was told.
  const std::string emParte = kParcelaEmParte;
  // Instalments received in part are counted in the first two columns as well, so emParte is a
  // share of parcelas and not an addition to it. A sum over no rows is null in SQL, hence the
  // coalesce to 0. A part-received row without valorresto counts its full value as the rest.
  const auto r = conexao.Execute(
      "select count(*), coalesce(round(sum(valor)::numeric, 2), 0)::float8, count(*) filter (where " + emParte +
          "), coalesce(round((sum(valor) filter (where " + emParte +
          "))::numeric, 2), 0)::float8, coalesce(round((sum(coalesce(valorresto, valor)) filter (where " + emParte +
          "))::numeric, 2), 0)::float8 from contasareceber where codcte = :c and " + kParcelaRecebida,
      p);
  const auto caixa = conexao.Execute(
      "select count(*), coalesce(round(sum(valor)::numeric, 2), 0)::float8 from livrocaixa where codfrete = :c", p);
  TRecebidoCTe recebido;
  recebido.parcelas = r.field(0, 0).AsInt64();
  recebido.valorParcelas = r.field(0, 1).AsDouble();
  recebido.emParte = r.field(0, 2).AsInt64();
  recebido.valorEmParte = r.field(0, 3).AsDouble();
  recebido.restoEmParte = r.field(0, 4).AsDouble();
  recebido.lancamentos = caixa.field(0, 0).AsInt64();
  recebido.valorCaixa = caixa.field(0, 1).AsDouble();
  return recebido;
}

std::optional<TDinheiroCTe> TFinanceiroCTe::Ler(db::Connection& conexao, int32_t codcte) {
  const auto r = conexao.Execute(
      "select coalesce(numerocte, 0), coalesce(codremetente, 0), coalesce(coddestinatario, 0), "
      "coalesce(valortotal, 0), cast(datahoraemissao as date), coalesce(indicadordepagamento, '') "
      "from cte where codcte = :c",
      {{"c", db::Value(codcte)}});
  // Nothing tells a missing CT-e apart from one with empty columns, whose nulls were turned into
  // zeros and empty text above.
  if (r.rowCount() == 0) return std::nullopt;
  TDinheiroCTe d;
  d.codcte = codcte;
  d.numerocte = r.field(0, 0).AsInt32();
  d.codremetente = r.field(0, 1).AsInt32();
  d.coddestinatario = r.field(0, 2).AsInt32();
  d.valortotal = r.field(0, 3).AsDouble();
  // A null date leaves dataemissao at its default. The query drops the time of day, so a change of
  // hour alone does not make two snapshots differ.
  if (!r.field(0, 4).IsNull()) d.dataemissao = r.field(0, 4).AsDate();
  d.indicador = r.field(0, 5).AsText();
  // Part of the snapshot, so a receipt entered while the clerk is answering makes the later
  // comparison fail.
  d.recebido = Recebido(conexao, codcte);
  return d;
}

// Call it after the lock and inside the same transaction. Compared earlier, the data could still
// change between this check and the write that relies on it.
void TFinanceiroCTe::ExigirComoLido(db::Connection& conexao, const TDinheiroCTe& lido) {
  const auto agora = Ler(conexao, lido.codcte);
  if (!agora) throw EvxCTe(TAlteracaoCTe::kNaoExiste);
  if (*agora != lido) throw EvxCTe(MensagemMudou(lido.numerocte));
}

std::string TFinanceiroCTe::MensagemMudou(int32_t numerocte) {
  return "O CT-e " + std::to_string(numerocte) +
         " foi alterado ou teve parcelas recebidas em outra estação desde a pergunta: nada foi gravado nem "
         "excluído. Grave o CT-e de novo.";
}

std::string TFinanceiroCTe::MensagemRecebidas(const std::vector<TParcelaRecebidaCTe>& recebidas,
                                             const std::string& consequencia) {
  std::string r;
  for (const auto& p : recebidas) {
    if (!r.empty()) r += "\r\n";
    // The document and its comma appear only when there is one: instalment 2 of document 55 opens
    // with "Parcela 2 (55, ", and without a document the amount follows the bracket directly. The
    // rest is shown just for those received in part.
    r += "Parcela " + p.parcela + " (" + (p.documento.empty() ? "" : p.documento + ", ") +
         vx::NumeroTexto::Moeda(p.valor) + ") já recebida" +
         (p.emParte ? " em parte (resta " + vx::NumeroTexto::Moeda(p.resto) + ")" : std::string()) + ": " +
         consequencia;
  }
  return r;
}

std::vector<TParcelaRecebidaCTe> TFinanceiroCTe::ParcelasRecebidas(db::Connection& conexao, const std::string& onde,
                                                                   const db::Params& params) {
  // The condition in onde becomes part of the statement, so values belong in params. Its brackets
  // keep an "or" inside it from escaping the received test joined by "and". Ordering by code gives
  // the messages a steady order.
  const auto r = conexao.Execute(
      "select coalesce(documento, ''), coalesce(parcela, ''), coalesce(valor, 0), " + std::string(kParcelaEmParte) +
          ", coalesce(valorresto, valor, 0) from contasareceber where (" + onde + ") and " + kParcelaRecebida +
          " order by codcontasareceber",
      params);
  std::vector<TParcelaRecebidaCTe> v;
  for (int i = 0; i < r.rowCount(); ++i)
    v.push_back({r.field(i, 0).AsText(), r.field(i, 1).AsText(), r.field(i, 2).AsDouble(), r.field(i, 3).AsBool(),
                 r.field(i, 4).AsDouble()});
  return v;
}

std::string TFinanceiroCTe::TextoRecebido(const TRecebidoCTe& r) {
  // Part-received instalments get a sentence of their own, so they leave the first one. With 3
  // instalments, 1 of them in part, and 1 cash entry, the first sentence says "2 parcelas e 1
  // lançamento no Livro Caixa" and the second speaks of 1 instalment. With nothing received the
  // text is empty.
  const int64_t inteiras = r.parcelas - r.emParte;
  std::string texto;
  if (inteiras > 0 || r.lancamentos > 0) {
    std::string partes;
    if (inteiras > 0) partes = std::to_string(inteiras) + (inteiras == 1 ? " parcela" : " parcelas");
    if (r.lancamentos > 0)
      partes += (partes.empty() ? "" : " e ") + std::to_string(r.lancamentos) +
                (r.lancamentos == 1 ? " lançamento" : " lançamentos") + " no Livro Caixa";
    // In cents: the whole received less those in part, as read.
    const auto centavos = std::llround(r.Total() * 100.0) - std::llround(r.valorEmParte * 100.0);
    texto = "Já recebido: " + vx::NumeroTexto::Moeda(static_cast<double>(centavos) / 100.0) + " (" + partes + ").";
  }
  if (r.emParte > 0) {
    const bool uma = r.emParte == 1;
    texto += (texto.empty() ? "" : " ") +
             std::string(uma ? "Recebida em parte e mantida: " : "Recebidas em parte e mantidas: ") +
             std::to_string(r.emParte) + (uma ? " parcela de " : " parcelas de ") +
             vx::NumeroTexto::Moeda(r.valorEmParte) + ", com " + vx::NumeroTexto::Moeda(r.restoEmParte) +
             " ainda a receber.";
  }
  return texto;
}

// A missing CT-e and a null indicator both give an empty text, so this cannot serve as a test of
// existence.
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

// One transmission row marked "cancelada" is enough, whatever later rows say; case and outer
// blanks are ignored. A CT-e that does not exist gives false.
bool TFinanceiroCTe::Cancelado(db::Connection& conexao, int32_t codcte) {
  const auto r = conexao.Execute(kSqlCancelado, {{"c", db::Value(codcte)}});
  return r.rowCount() > 0 && r.field(0, 0).AsBool();
}

// Needs an open transaction, since PostgreSQL drops a row lock when the transaction ends. The
// exclusive form keeps out every other row lock, while the key share form can be held by several
// stations at once and still stops the row from being deleted. The result is false when the CT-e
// does not exist.
bool TFinanceiroCTe::TravarLinha(db::Connection& conexao, int32_t codcte, bool exclusiva) {
  const db::Params p{{"c", db::Value(codcte)}};
  // Read without a lock, so it never waits. It settles existence early and gets the number used in
  // the wait's message.
  const auto n = conexao.Execute("select coalesce(numerocte, 0) from cte where codcte = :c", p);
  if (n.rowCount() == 0) return false;
  const int32_t numero = n.field(0, 0).AsInt32();
  // What the station that holds the row does, when it said so (TTravaCTe).
  TEsperaOutraEstacao espera(conexao, "o CT-e " + std::to_string(numero), [&conexao, codcte, numero] {
    const auto atividade = TTravaCTe::Ocupante(conexao, codcte);
    return atividade ? TTravaCTe::Frase(atividade, numero) : std::string();
  });
  // The row may be deleted while this waits. Linha then returns nothing, and the caller gets false
  // just as for a CT-e that was never there.
  return espera
      .Linha(exclusiva ? "select 1 from cte where codcte = :c for update skip locked"
                       : "select 1 from cte where codcte = :c for key share skip locked",
             "select exists (select 1 from cte where codcte = :c)", p)
      .has_value();
}

bool TFinanceiroCTe::TravarParaFinanceiro(db::Connection& conexao, int32_t codcte) {
  // Not while another station sends or changes the CT-e (its deletion above all).
  if (const auto t = TTravaCTe::CompartilharNaTransacao(conexao, codcte); !t) {
    // The refusal names the CT-e by its number, which has to be looked up from the code; 0 stands
    // in when the row is already gone.
    const auto n = conexao.Execute("select numerocte from cte where codcte = :c", {{"c", db::Value(codcte)}});
    throw EvxCTe(TTravaCTe::MensagemOcupado(n.rowCount() > 0 ? n.field(0, 0).AsInt32() : 0, t.ocupante));
  }
  // Taken second, after the TTravaCTe share. Keep the two in this order, so that a CT-e another
  // station is working on is refused before any wait for the row.
  return TravarLinha(conexao, codcte, false);
}

bool TFinanceiroCTe::TravarECancelado(db::Connection& conexao, int32_t codcte) {
  // The lock first, the status in a statement of its own: only a statement
  // begun once the lock is held sees what the holder before it committed.
  (void)TravarParaFinanceiro(conexao, codcte);
  return Cancelado(conexao, codcte);
}

std::vector<TOpcaoLista> TFinanceiroCTe::PlanosConta(db::Connection& conexao) {
  // The Portuguese collation files accented names beside their plain letters, where a bytewise
  // order would put "Água" after "Zinco". The code breaks ties, so equal descriptions keep the
  // same order at each reading.
  return Lista(conexao, "select codplanoconta, coalesce(descicao, '') from planoconta "
                           "order by descicao collate \"pt-BR-x-icu\", codplanoconta");
}

std::vector<TOpcaoLista> TFinanceiroCTe::FormasPagamento(db::Connection& conexao) {
  // Sorted like PlanosConta. The blank choice that Lista puts first is outside the query and stays
  // on top.
  return Lista(conexao,
               "select codformapagamento, coalesce(descricao, '') from formapagamento "
               "order by descricao collate \"pt-BR-x-icu\", codformapagamento");
}

}  // namespace cte::gestao
