/*
 * Both operations build a TAlteracaoCCe guard first and hand back its refusal text before touching
 * a row, so an empty string means success. Saving then works on copies of the header and
 * corrections, writes them in one transaction and copies them to the caller's objects only after
 * the commit.
 */
#include "cte/management/core/TGravacaoCCe.h"

#include "app/shell/TRelogio.h"
#include "cte/management/core/TAlteracaoCCe.h"
#include "cte/management/core/TController_CteCCe.h"
#include "cte/management/core/TController_CteCCeCorrecao.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

std::string TGravacaoCCe::AvisoSequencia(int32_t vista, int32_t gravada) {
  return "A CC-e nº " + std::to_string(vista) + " já foi usada por outra carta deste CT-e: esta carta foi gravada com o nº " +
         std::to_string(gravada) + ".";
}

std::string TGravacaoCCe::Gravar(TCteCCe& carta, std::vector<TCteCCeCorrecao>& correcoes, std::string& Aviso) {
  Aviso.clear();
  platform::db::Connection& conexao = vx::TConexaoDAO::GetConn();
  const bool nova = carta.Codcte_cce <= 0;
  // Built before the transaction, so it is also destroyed after it: the guard outlives the commit
  // or the rollback.
  const TAlteracaoCCe guarda(conexao, carta.Codcte, carta.Codcte_cce,
                             nova ? TAlteracaoCCe::TTipo::Nova : TAlteracaoCCe::TTipo::Alteracao);
  if (!guarda.Permitida()) return guarda.Motivo();
  // Work on copies: a rolled-back insert must not leave a key that no row has.
  TCteCCe cabecalho;
  if (nova) {
    cabecalho = carta;
    cabecalho.Codcte_cce = 0;
    // The number comes from the guard, not from the screen: if the screen showed 2 and the guard
    // gives 3, the letter is stored as 3 and Aviso names both.
    cabecalho.Nseqevento = guarda.ProximaSequencia();
    cabecalho.Datacadastro = app::TRelogio::Agora();
    if (carta.Nseqevento > 0 && carta.Nseqevento != cabecalho.Nseqevento)
      Aviso = AvisoSequencia(carta.Nseqevento, cabecalho.Nseqevento);
  } else {
    // The stored letter, not the screen's: its sequence, message and times stay.
    const std::unique_ptr<TCteCCe> gravada = TController_CteCCe::Get(carta.Codcte_cce);
    // The row can be gone by now, in which case the save ends before the transaction opens.
    if (!gravada || gravada->Codcte_cce <= 0) return "A CC-e cód. " + std::to_string(carta.Codcte_cce) + " não existe mais.";
    cabecalho = *gravada;
  }
  cabecalho.Status = "Pendente";
  std::vector<TCteCCeCorrecao> linhas = correcoes;
  platform::db::Transaction tx(conexao);
  TController_CteCCe::Salvar(cabecalho);
  // Runs after the header is saved, because a new letter's copy holds key 0 until then.
  TController_CteCCeCorrecao::ExcluirPorCCe(cabecalho.Codcte_cce);
  int32_t ordem = 0;
  for (TCteCCeCorrecao& c : linhas) {
    // Key 0 makes each correction a new row, since the stored ones were just deleted.
    c.Codcte_cce_correcao = 0;
    c.Codcte_cce = cabecalho.Codcte_cce;
    c.Ordem = ++ordem;
    TController_CteCCeCorrecao::Salvar(c);
  }
  tx.Commit();
  carta = cabecalho;
  correcoes = linhas;
  return "";
}

std::string TGravacaoCCe::Excluir(int32_t codcte, int32_t codcte_cce) {
  const TAlteracaoCCe guarda(vx::TConexaoDAO::GetConn(), codcte, codcte_cce, TAlteracaoCCe::TTipo::Exclusao);
  if (!guarda.Permitida()) return guarda.Motivo();
  TController_CteCCe::Excluir(codcte_cce);
  return "";
}

}  // namespace cte::gestao
