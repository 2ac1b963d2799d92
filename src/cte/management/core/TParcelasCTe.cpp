/*
 * Splits a CT-e's value into monthly instalments and stores them as receivables. Gerar plans the
 * rows with Previstas, which combines Valores and Vencimentos, then locks the CT-e, checks it,
 * removes what is being replaced and inserts the plan, all in one transaction. Remover and Listar
 * later find those rows by generation number and CT-e together.
 */
#include "cte/management/core/TParcelasCTe.h"

#include <cmath>
#include <stdexcept>

#include "app/shell/TAvisoEspera.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {
// Taken per CT-e while its next generation number is read and used, so that
// two stations never write two generations of one CT-e under one number
// (a generation is removed by its number and its CT-e). Instalments of
// other CT-e go on meanwhile.
constexpr int32_t kClasseBloqueioGeracao = 0x50524300;  // "PRC\0"
}  // namespace

// Shared by the whole process and read on each Gerar, for both the database timeout and the
// message about it.
int TParcelasCTe::segundosEspera = 15;

std::string TParcelasCTe::MensagemEspera(int segundos) {
  return "Outra estação está gravando as parcelas deste CT-e há mais de " + std::to_string(segundos) +
         (segundos == 1 ? " segundo" : " segundos") + ": nada foi gravado. Tente novamente.";
}

std::vector<TParcelaReceber> TParcelasCTe::Previstas(const TGeracaoParcelas& g) {
  const auto valores = Valores(g.valor, g.parcelas);
  const auto vencimentos = Vencimentos(g.primeiroVencimento, g.parcelas);
  // The received ones keep their numbers: the new ones follow them.
  const int recebidas = g.lido ? static_cast<int>(g.lido->recebido.parcelas) : 0;
  // The total counts received and new instalments alike. For document 812 with one received and
  // two new, the first new row gets documento "CT-E Nº.: 812/2" and parcela "2/3".
  const std::string n = std::to_string(recebidas + g.parcelas);
  std::vector<TParcelaReceber> r;
  for (int k = 1; k <= g.parcelas; ++k) {
    const std::string numero = std::to_string(recebidas + k);
    // The key is 0 because no row exists yet; k counts from 1, the two vectors from 0.
    r.push_back({0, "CT-E Nº.: " + g.documento + "/" + numero, numero + "/" + n, valores[static_cast<size_t>(k - 1)],
                 vencimentos[static_cast<size_t>(k - 1)]});
  }
  return r;
}

std::vector<double> TParcelasCTe::Valores(double valor, int parcelas) {
  if (parcelas < 1) throw std::invalid_argument("Parcelas: the count must be above 0");
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(valor >= 0)) throw std::invalid_argument("Valor: the value must not be negative");
  // Rounding matters: 0.29 * 100.0 is slightly below 29 in binary, and plain truncation would lose
  // a cent.
  const auto centavos = static_cast<int64_t>(std::llround(valor * 100.0));
  const int64_t parte = centavos / parcelas;
  std::vector<double> r(static_cast<size_t>(parcelas), static_cast<double>(parte) / 100.0);
  // The last one takes what the integer division left: 10.00 in 6 is 1000 cents, so five of 166
  // and a last one of 1000 - 830 = 170, or 1.70.
  r.back() = static_cast<double>(centavos - parte * (parcelas - 1)) / 100.0;
  return r;
}

vx::TDate TParcelasCTe::MesSeguinte(vx::TDate data) {
  const auto p = data.Parts();
  const int ano = p.month == 12 ? p.year + 1 : p.year;
  const int mes = p.month == 12 ? 1 : p.month + 1;
  // The length is that of the target month in its own year, so 31/01 becomes 28/02, or 29/02 in a
  // leap year.
  const int dia = std::min(p.day, vx::TDayCount::DaysInMonth(ano, mes));
  return vx::TDate::Encode(ano, mes, dia);
}

std::vector<vx::TDate> TParcelasCTe::Vencimentos(vx::TDate primeiro, int parcelas) {
  std::vector<vx::TDate> r;
  vx::TDate data = primeiro;
  for (int k = 0; k < parcelas; ++k) {
    r.push_back(data);
    // Steps from the date just stored, not from the first one, so a day shortened by February
    // stays shortened afterwards.
    data = MesSeguinte(data);
  }
  return r;
}

int32_t TParcelasCTe::ClienteDoParticipante(db::Connection& conexao, int32_t codparticipante) {
  // When several clients point to the same participant, the lowest key wins, which keeps the
  // answer the same on every call.
  const auto r = conexao.Execute(
      "select codcliente from cliente where codparticipantecte = :cod order by codcliente limit 1",
      {{"cod", db::Value(codparticipante)}});
  return r.rowCount() == 0 ? 0 : r.field(0, 0).AsInt32();
}

std::pair<std::string, std::string> TParcelasCTe::NomeDocumentoParticipante(db::Connection& conexao,
                                                                         int32_t codparticipante) {
  const auto r = conexao.Execute(
      "select coalesce(razaossocialnome, ''), coalesce(cnpjcpf, '') from participante where codparticipante = :cod",
      {{"cod", db::Value(codparticipante)}});
  // A missing participant and one with both columns null look the same to the caller: two empty
  // strings.
  if (r.rowCount() == 0) return {};
  return {r.field(0, 0).AsText(), r.field(0, 1).AsText()};
}

int32_t TParcelasCTe::Gerar(db::Connection& conexao, const TGeracaoParcelas& g, int32_t anterior) {
  // Planned before the transaction opens, so an invalid count or value throws without a lock taken
  // or a row changed.
  const auto parcelas = Previstas(g);
  db::Transaction tx(conexao);
  // Another station writing this CT-e (its row, its instalments) holds it for
  // the milliseconds its transaction takes; one that holds it longer is not
  // waited for beyond a stated time.
  conexao.ExecuteRaw("set local lock_timeout = '" + std::to_string(segundosEspera) + "s'");
  try {
    // The CT-e's row is locked before the generation lock; keep this order in any code that takes
    // both, or two stations could block each other.
    if (TFinanceiroCTe::TravarECancelado(conexao, g.codcte)) throw EvxCTe(TFinanceiroCTe::kParcelasCTeCancelado);
    const db::Params trava{{"classe", db::Value(kClasseBloqueioGeracao)}, {"cte", db::Value(g.codcte)}};
    // Tried without waiting first, so that the waiting notice appears only when another station
    // really holds the lock. The notice lasts until the blocking call below returns or fails.
    if (!conexao.Execute("select pg_try_advisory_xact_lock(:classe, :cte)", trava).field(0, 0).AsBool()) {
      const app::TAvisoEspera aviso;
      conexao.Execute("select pg_advisory_xact_lock(:classe, :cte)", trava);
    }
  } catch (const db::DbError& e) {
    // 55P03 is PostgreSQL's code for a lock not obtained in time. It can come from either lock
    // above, and both give the same message; other database errors pass through unchanged.
    if (e.sqlState() == "55P03") throw EvxCTe(MensagemEspera(segundosEspera));
    throw;
  }
  // The limit was meant for the two locks only. Zero turns it off for the remaining statements,
  // and the setting ends with the transaction.
  conexao.ExecuteRaw("set local lock_timeout = 0");
  // What the clerk was shown (the total, what was received) is still so.
  if (g.lido) TFinanceiroCTe::ExigirComoLido(conexao, *g.lido);
  // Only open instalments go; received ones stay under the old generation number.
  if (anterior > 0) Remover(conexao, anterior, g.codcte);
  // The entries this generation replaces go with its writing: a failure keeps them.
  if (!g.substituir.empty()) (void)TFinanceiroCTe::RemoverPorIndicador(conexao, g.codcte, g.substituir);
  // Read after the removals, so a number can come back: if generation 8 was the highest and all
  // its rows were just deleted, the maximum is 7 and the new one is 8 again. An empty table gives
  // 1.
  const int32_t geracao =
      conexao.ExecuteRaw("select coalesce(max(codgeracaoparcela), 0) + 1 from contasareceber").field(0, 0).AsInt32();
  for (const auto& p : parcelas) {
    // The same value fills valor and valorresto, so a new instalment starts with its whole amount
    // outstanding. A zero issue date is stored as null.
    conexao.Execute(
        "insert into contasareceber (codplanoconta, codcliente, documento, dataemissao, datavencimento, valor, "
        "valorresto, situacao, parcela, geradopor, vinculo, codvendedor, observacao, codgeracaoparcela, codcte) "
        "values (:codplanoconta, :codcliente, :documento, :dataemissao, :datavencimento, :valor, :valor, '0', "
        ":parcela, null, null, null, '', :geracao, :codcte)",
        {{"codplanoconta", db::Value(g.codplanoconta)},
         {"codcliente", db::Value(g.codcliente)},
         {"documento", db::Value(p.documento)},
         {"dataemissao", g.dataemissao.IsZero() ? db::Value() : db::Value(g.dataemissao)},
         {"datavencimento", db::Value(p.datavencimento)},
         {"valor", db::Value(p.valor)},
         {"parcela", db::Value(p.parcela)},
         {"geracao", db::Value(geracao)},
         {"codcte", db::Value(g.codcte)}});
  }
  tx.Commit();
  return geracao;
}

int64_t TParcelasCTe::Remover(db::Connection& conexao, int32_t codgeracaoparcela, int32_t codcte) {
  // The open condition is a constant of TFinanceiroCTe joined into the SQL, while the keys go as
  // parameters. A count of 0 means that no open instalment matched.
  return conexao
      .Execute(std::string("delete from contasareceber where codgeracaoparcela = :geracao and codcte = :codcte and ") +
                   TFinanceiroCTe::kParcelaAberta,
               {{"geracao", db::Value(codgeracaoparcela)}, {"codcte", db::Value(codcte)}})
      .affectedRows();
}

std::vector<TParcelaReceber> TParcelasCTe::Listar(db::Connection& conexao, int32_t codgeracaoparcela,
                                                  int32_t codcte) {
  // Rows with a value of zero or less are left out. Ordering by key gives the order of insertion,
  // and the columns must keep the order in which the loop below reads them.
  const auto r = conexao.Execute(
      "select codcontasareceber, documento, parcela, valor, datavencimento from contasareceber "
      "where codgeracaoparcela = :geracao and codcte = :codcte and valor > 0 order by codcontasareceber",
      {{"geracao", db::Value(codgeracaoparcela)}, {"codcte", db::Value(codcte)}});
  std::vector<TParcelaReceber> lista;
  for (int i = 0; i < r.rowCount(); ++i)
    lista.push_back({r.field(i, 0).AsInt32(), r.field(i, 1).AsText(), r.field(i, 2).AsText(), r.field(i, 3).AsDouble(),
                     r.field(i, 4).AsDate()});
  return lista;
}

}  // namespace cte::gestao
