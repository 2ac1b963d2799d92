/*
 * Decides whether a stored CT-e may be changed or deleted, and keeps the refusal text for the
 * caller. The constructor takes the lock first, then reads the row and any stored result in one
 * query, and checks in turn that the CT-e exists, that the lock was obtained and that no result
 * forbids the change.
 */
#include "cte/management/core/TAlteracaoCTe.h"

#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "platform/db/Connection.h"

namespace cte::gestao {

namespace db = platform::db;

TAlteracaoCTe::TAlteracaoCTe(db::Connection& conexao, int32_t codcte, TTipo tipo, TAlcance alcance,
                             std::optional<TAtividadeCTe> atividade) {
  const TAtividadeCTe oque =
      atividade.value_or(tipo == TTipo::Exclusao ? TAtividadeCTe::Exclusao : TAtividadeCTe::Alteracao);
  TTentativaTravaCTe tentativa;
  // Only this branch fills FTrava. In a transaction it stays null, and destroying this object does
  // not let the lock go.
  if (alcance == TAlcance::Sessao) {
    FTrava = std::make_unique<TTravaCTe>(conexao, codcte, oque);
    tentativa = {FTrava->Obtida(), FTrava->Ocupante()};
  } else {
    tentativa = TTravaCTe::TravarNaTransacao(conexao, codcte, oque);
  }
  const bool obtida = tentativa.obtida;
  // Read under the lock: a transmission that ended before it was taken has
  // committed its status, one still running keeps the lock.
  const auto r = conexao.Execute(
      "select c.numerocte, exists (select 1 from xmlcte x where x.codcte = c.codcte), "
      "exists (select 1 from xmlcte x where x.codcte = c.codcte and trim(coalesce(x.status, '')) <> '') "
      "from cte c where c.codcte = :c",
      {{"c", db::Value(codcte)}});
  if (r.rowCount() == 0) {
    FMotivo = kNaoExiste;
    return;
  }
  FNumero = r.field(0, 0).AsInt32();
  // A refused lock is reported after the query, because its message needs the CT-e's number.
  if (!obtida) {
    FMotivo = TTravaCTe::MensagemOcupado(FNumero, tentativa.ocupante);
    return;
  }
  const bool resultado = r.field(0, 1).AsBool();
  const bool status = r.field(0, 2).AsBool();
  // A row in xmlcte with a blank status still lets the values be changed but already blocks the
  // deletion; a status such as "100" blocks both.
  if ((tipo == TTipo::Exclusao && resultado) || (tipo == TTipo::Alteracao && status))
    FMotivo = MensagemTransmitido(FNumero, tipo);
}

TAlteracaoCTe::~TAlteracaoCTe() = default;

void TAlteracaoCTe::Exigir() const {
  if (!Permitida()) throw EvxCTe(FMotivo);
}

std::string TAlteracaoCTe::MensagemTransmitido(int32_t numerocte, TTipo tipo) {
  return "CT-e " + std::to_string(numerocte) + " já foi transmitido e não pode ser " +
         (tipo == TTipo::Exclusao ? "excluído." : "alterado.");
}

std::string TAlteracaoCTe::MensagemAlteradoPorOutraEstacao(int32_t numerocte) {
  return "O CT-e " + std::to_string(numerocte) + " foi alterado por outra estação. Feche a janela e abra-o de novo.";
}

}  // namespace cte::gestao
