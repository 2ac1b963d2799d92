#include "cte/management/core/TGravacaoCCe.h"

#include "cte/management/core/TController_CteCCe.h"
#include "cte/management/core/TController_CteCCeCorrecao.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Transaction.h"

namespace cte::gestao {

void TGravacaoCCe::Gravar(TCteCCe& carta, std::vector<TCteCCeCorrecao>& correcoes) {
  // Work on copies: a rolled-back insert must not leave a key that no row has.
  TCteCCe cabecalho = carta;
  std::vector<TCteCCeCorrecao> linhas = correcoes;
  platform::db::Transaction tx(vx::TConexaoDAO::GetConn());
  TController_CteCCe::Salvar(cabecalho);
  TController_CteCCeCorrecao::ExcluirPorCCe(cabecalho.Codcte_cce);
  int32_t ordem = 0;
  for (TCteCCeCorrecao& c : linhas) {
    c.Codcte_cce_correcao = 0;
    c.Codcte_cce = cabecalho.Codcte_cce;
    c.Ordem = ++ordem;
    TController_CteCCeCorrecao::Salvar(c);
  }
  tx.Commit();
  carta = cabecalho;
  correcoes = linhas;
}

}  // namespace cte::gestao
