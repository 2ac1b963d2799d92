/*
 * Decides whether a correction letter may be created, edited, deleted or sent, and keeps the
 * answer as a refusal text, where empty means yes. The constructor does all the work: it takes the
 * CT-e's lock, reads the CT-e and the letter, and then applies the rules of the requested kind,
 * stopping at the first refusal. The accessors only hand out what it found, so the answer holds
 * just as long as the object, and with it the lock, is alive.
 */
#include "cte/management/core/TAlteracaoCCe.h"

#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "framework/TextoHelper.h"
#include "platform/db/Connection.h"

namespace cte::gestao {

namespace db = platform::db;

namespace {

// Blanks around the stored status and its letter case are ignored, so " ENVIADO " equals
// "Enviado".
bool Igual(const std::string& status, const char* esperado) {
  return vx::LowerCase(vx::Trim(status)) == vx::LowerCase(esperado);
}

const char* Verbo(TAlteracaoCCe::TTipo tipo) {
  switch (tipo) {
    case TAlteracaoCCe::TTipo::Exclusao: return "excluída";
    case TAlteracaoCCe::TTipo::Envio: return "enviada";
    default: return "alterada";
  }
}

}  // namespace

TAlteracaoCCe::TAlteracaoCCe(db::Connection& conexao, int32_t codcte, int32_t codcte_cce, TTipo tipo)
    : FTrava(std::make_unique<TTravaCTe>(conexao, codcte, TAtividadeCTe::CartaCorrecao)) {
  // Everything read under the lock: a send that ended before it was taken has
  // committed its outcome, one still running keeps the lock.
  const auto r = conexao.Execute(
      "select c.numerocte, (select coalesce(max(nseqevento), 0) from cte_cce where codcte = c.codcte) "
      "from cte c where c.codcte = :c",
      {{"c", db::Value(codcte)}});
  // Tested before the lock's result, so a deleted CT-e is reported as gone even when the lock was
  // refused. The number and the next sequence then stay 0.
  if (r.rowCount() == 0) {
    FMotivo = TAlteracaoCTe::kNaoExiste;
    return;
  }
  FNumero = r.field(0, 0).AsInt32();
  FProxima = r.field(0, 1).AsInt32() + 1;
  if (tipo != TTipo::Nova) {
    // The query also asks for the CT-e, so a letter that belongs to another CT-e counts as
    // missing.
    const auto l = conexao.Execute(
        "select nseqevento, coalesce(status, ''), coalesce(numeroprotocolo, '') from cte_cce "
        "where codcte_cce = :k and codcte = :c",
        {{"k", db::Value(codcte_cce)}, {"c", db::Value(codcte)}});
    if (l.rowCount() == 0) {
      FMotivo = "A CC-e cód. " + std::to_string(codcte_cce) + " não existe mais (excluída por outra estação).";
      return;
    }
    FCarta.Codcte_cce = codcte_cce;
    FCarta.Codcte = codcte;
    FCarta.Nseqevento = l.field(0, 0).AsInt32();
    FCarta.Status = l.field(0, 1).AsText();
    FCarta.Numeroprotocolo = l.field(0, 2).AsText();
  }
  const std::string carta = tipo == TTipo::Nova ? std::string("a CC-e") : NomeCarta(FCarta.Nseqevento);
  // The lock's result is tested only now because the message names the CT-e's number and the
  // letter's sequence, both read above.
  if (!FTrava->Obtida()) {
    FMotivo = TTravaCTe::MensagemOcupado(FNumero, FTrava->Ocupante()) + " " + (tipo == TTipo::Nova ? "A CC-e não foi gravada."
                                                                                : NomeCarta(FCarta.Nseqevento) +
                                                                                      " não foi " + Verbo(tipo) + ".");
    return;
  }
  const std::string& status = FCarta.Status;
  switch (tipo) {
    case TTipo::Nova:
      // With 19 as the highest stored sequence the next is 20 and is permitted; with 20 it is 21
      // and is refused. Letters not yet sent count too.
      if (FProxima > kLimite)
        FMotivo = "Este CT-e já atingiu o limite de 20 Cartas de Correção (MOC §6.4). Não é possível enviar mais.";
      return;
    case TTipo::Envio:
      // Only "Enviado" stops a sending. "Enviado sem retorno" passes, since sending again is how
      // its outcome gets settled.
      if (Igual(status, "Enviado"))
        FMotivo = NomeCarta(FCarta.Nseqevento) + " já foi enviada com sucesso (protocolo " + FCarta.Numeroprotocolo +
                  ").";
      return;
    case TTipo::Exclusao:
    case TTipo::Alteracao:
      break;
  }
  // Only an edit or a deletion gets this far. The unanswered letter comes first to get its own
  // advice, which leaves "Enviado" for the next test. A blank status passes for a deletion but is
  // refused for an edit.
  if (Igual(status, kEnviadoSemRetorno))
    FMotivo = NomeCarta(FCarta.Nseqevento) + " foi enviada à SEFAZ sem retorno e pode ter sido registrada: não pode "
              "ser " + Verbo(tipo) + ". Transmita-a de novo para saber o resultado.";
  else if (TalvezRegistrada(status))
    FMotivo = NomeCarta(FCarta.Nseqevento) + " já foi enviada à SEFAZ (status \"" + status + "\") e não pode ser " +
              Verbo(tipo) + ".";
  else if (tipo == TTipo::Alteracao && !Editavel(status))
    FMotivo = "Só é possível editar CC-e em status Pendente ou Erro. " + NomeCarta(FCarta.Nseqevento) +
              " está como \"" + status + "\".";
}

// Defined here because the header only declares TTravaCTe, and unique_ptr needs the full type to
// destroy it.
TAlteracaoCCe::~TAlteracaoCCe() = default;

std::string TAlteracaoCCe::NomeCarta(int32_t nseqevento) { return "A CC-e nº " + std::to_string(nseqevento); }

bool TAlteracaoCCe::Editavel(const std::string& status) { return Igual(status, "Pendente") || Igual(status, "Erro"); }

bool TAlteracaoCCe::TalvezRegistrada(const std::string& status) {
  return Igual(status, "Enviado") || Igual(status, kEnviadoSemRetorno);
}

}  // namespace cte::gestao
