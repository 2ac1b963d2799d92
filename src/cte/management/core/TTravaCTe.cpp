#include "cte/management/core/TTravaCTe.h"

#include <functional>
#include <string>

#include "platform/db/Connection.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {
// The lock's first key names the sending of a CT-e ("CTeT"), the second the CT-e;
// the numbering's locks use another first key.
constexpr int32_t kClasseTrava = 0x43546554;
// The activity's first key: "CTA" and the activity's number; the second the CT-e.
constexpr int32_t kClasseAtividade = 0x43544100;

db::Params Chaves(int32_t classe, int32_t codcte) { return {{"classe", db::Value(classe)}, {"cte", db::Value(codcte)}}; }

int32_t ClasseDe(TAtividadeCTe atividade) { return kClasseAtividade + static_cast<int32_t>(atividade); }

bool Tentar(db::Connection& conexao, const std::string& funcao, int32_t classe, int32_t codcte) {
  return conexao.Execute("select " + funcao + "(:classe, :cte)", Chaves(classe, codcte)).field(0, 0).AsBool();
}

// What the other stations say they do with the CT-e: the activity told, and
// whether the station that says it holds the CT-e's lock.
struct Quem {
  std::optional<TAtividadeCTe> atividade;
  bool segura = false;
};
Quem LerQuem(db::Connection& conexao, int32_t codcte);

// A try of the lock by `tentar`; refused, what the holder does. A holder that
// let go between the try and the reading is tried once more, so a refusal
// names a station that still held the CT-e (or one that never said).
TTentativaTravaCTe Tentativa(db::Connection& conexao, int32_t codcte, const std::function<bool()>& tentar) {
  TTentativaTravaCTe t;
  for (int vez = 0; vez < 2; ++vez) {
    if ((t.obtida = tentar())) return t;
    if (const Quem q = LerQuem(conexao, codcte); q.segura) {
      t.ocupante = q.atividade;
      return t;
    }
  }
  return t;
}

// When one session says several things at once (its save holding the CT-e
// while it writes the money), the one that keeps others out is told.
int Prioridade(TAtividadeCTe a) {
  switch (a) {
    case TAtividadeCTe::Financeiro: return 1;
    case TAtividadeCTe::CancelamentoFinanceiro: return 2;
    case TAtividadeCTe::Alteracao: return 3;
    default: return 4;
  }
}

Quem LerQuem(db::Connection& conexao, int32_t codcte) {
  // Locks of this database only: another company's CT-e of the same key is
  // another CT-e. Advisory locks of two keys are listed with objsubid 2.
  const auto r = conexao.Execute(
      "select a.classid::bigint - :base, exists (select 1 from pg_locks t where t.pid = a.pid and "
      "t.locktype = 'advisory' and t.granted and t.database = a.database and t.objsubid = 2 and "
      "t.classid::bigint = :trava and t.objid::bigint = :cte) "
      "from pg_locks a where a.locktype = 'advisory' and a.granted and a.pid <> pg_backend_pid() and "
      "a.database = (select oid from pg_database where datname = current_database()) and a.objsubid = 2 and "
      "a.objid::bigint = :cte and a.classid::bigint between :base + 1 and :base + 255",
      {{"base", db::Value(static_cast<int64_t>(kClasseAtividade))},
       {"trava", db::Value(static_cast<int64_t>(kClasseTrava))},
       {"cte", db::Value(static_cast<int64_t>(codcte))}});
  Quem melhor;
  for (int i = 0; i < r.rowCount(); ++i) {
    const auto n = r.field(i, 0).AsInt64();
    if (n < static_cast<int64_t>(TAtividadeCTe::Transmissao) ||
        n > static_cast<int64_t>(TAtividadeCTe::CancelamentoFinanceiro))
      continue;  // a later version's activity: said as nothing known
    const auto a = static_cast<TAtividadeCTe>(n);
    const bool segura = r.field(i, 1).AsBool();
    if (!melhor.atividade || (segura && !melhor.segura) ||
        (segura == melhor.segura && Prioridade(a) > Prioridade(*melhor.atividade)))
      melhor = {a, segura};
  }
  return melhor;
}
}  // namespace

TTravaCTe::TTravaCTe(db::Connection& conexao, int32_t codcte, TAtividadeCTe atividade)
    : FConexao(conexao), FCodCte(codcte), FAtividade(ClasseDe(atividade)) {
  // Said before the lock is tried: whoever finds it held finds what for.
  (void)Tentar(FConexao, "pg_try_advisory_lock_shared", FAtividade, FCodCte);
  FSessao = FConexao.serial();
  const auto t =
      Tentativa(FConexao, FCodCte, [this] { return Tentar(FConexao, "pg_try_advisory_lock", kClasseTrava, FCodCte); });
  FObtida = t.obtida;
  FOcupante = t.ocupante;
  if (!FObtida) {
    try {
      (void)Tentar(FConexao, "pg_advisory_unlock_shared", FAtividade, FCodCte);
    } catch (...) {
      // A session that cannot run the statement is ending: the server lets the lock go with it.
    }
  }
}

TTravaCTe::~TTravaCTe() {
  if (!FObtida || !FConexao.IsOpen() || FConexao.serial() != FSessao) return;
  try {
    (void)Tentar(FConexao, "pg_advisory_unlock", kClasseTrava, FCodCte);
    (void)Tentar(FConexao, "pg_advisory_unlock_shared", FAtividade, FCodCte);
  } catch (...) {
    // A session that cannot run the statement is ending: the server lets the lock go with it.
  }
}

TTentativaTravaCTe TTravaCTe::CompartilharNaTransacao(db::Connection& conexao, int32_t codcte) {
  AnunciarNaTransacao(conexao, codcte, TAtividadeCTe::Financeiro);
  return Tentativa(conexao, codcte,
                   [&] { return Tentar(conexao, "pg_try_advisory_xact_lock_shared", kClasseTrava, codcte); });
}

TTentativaTravaCTe TTravaCTe::TravarNaTransacao(db::Connection& conexao, int32_t codcte, TAtividadeCTe atividade) {
  // Said first; it goes with the transaction, taken or not.
  AnunciarNaTransacao(conexao, codcte, atividade);
  return Tentativa(conexao, codcte, [&] { return Tentar(conexao, "pg_try_advisory_xact_lock", kClasseTrava, codcte); });
}

void TTravaCTe::AnunciarNaTransacao(db::Connection& conexao, int32_t codcte, TAtividadeCTe atividade) {
  (void)Tentar(conexao, "pg_try_advisory_xact_lock_shared", ClasseDe(atividade), codcte);
}

std::optional<TAtividadeCTe> TTravaCTe::Ocupante(db::Connection& conexao, int32_t codcte) {
  return LerQuem(conexao, codcte).atividade;
}

std::string TTravaCTe::Frase(std::optional<TAtividadeCTe> atividade, int32_t numerocte) {
  const std::string n = std::to_string(numerocte);
  if (!atividade) return "usando o CT-e " + n;
  switch (*atividade) {
    case TAtividadeCTe::Transmissao: return "transmitindo o CT-e " + n;
    case TAtividadeCTe::Alteracao: return "alterando o CT-e " + n;
    case TAtividadeCTe::Importacao: return "importando documentos para o CT-e " + n;
    case TAtividadeCTe::Exclusao: return "excluindo o CT-e " + n;
    case TAtividadeCTe::CartaCorrecao: return "gravando ou enviando uma carta de correção do CT-e " + n;
    case TAtividadeCTe::Substituicao: return "gerando o CT-e de substituição ou complemento do CT-e " + n;
    case TAtividadeCTe::Financeiro: return "gravando parcelas, boleto ou lançamento do CT-e " + n;
    case TAtividadeCTe::CancelamentoFinanceiro: return "cancelando as parcelas e boletos do CT-e " + n;
  }
  return "usando o CT-e " + n;
}

std::string TTravaCTe::MensagemOcupado(int32_t numerocte, std::optional<TAtividadeCTe> atividade) {
  if (atividade == TAtividadeCTe::Transmissao)
    return "CT-e " + std::to_string(numerocte) + " está sendo transmitido por outra estação.";
  return "Outra estação está " + Frase(atividade, numerocte) + ".";
}

}  // namespace cte::gestao
