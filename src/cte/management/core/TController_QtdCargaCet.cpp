/*
 * Lists, deletes and accumulates the cargo quantities of one CT-e; accumulating reads the matching
 * row, adds in memory and writes the row back.
 */
#include "cte/management/core/TController_QtdCargaCet.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TQtdCargaCet>::Ptr TController_QtdCargaCet::GetDao() { return NovoDao<TQtdCargaCet>(); }

std::unique_ptr<vx::TvxEntidadeLista<TQtdCargaCet>> TController_QtdCargaCet::ListarPorCte(int32_t codcte) {
  return ListarPor<TQtdCargaCet>(GetDao(), "codcte", codcte, "codqtdcargacet");
}

void TController_QtdCargaCet::ExcluirPorCte(int32_t codcte) {
  GetDao()->Delete({vx::TCampoValor::New("codcte", codcte, vx::twIgual)}, 0);
}

void TController_QtdCargaCet::SomarQuantidade(int32_t codcte, const std::string& unidade,
                                              const std::string& tipomedida, double quantidade) {
  auto linha = GetDao()
                   ->AddWhere("codcte", codcte, vx::twIgual)
                   ->AddWhere("unidade", unidade, vx::twIgual)
                   ->AddWhere("tipomedida", tipomedida, vx::twIgual)
                   ->Order("codqtdcargacet")
                   ->Find(1)
                   ->First();
  // A key of zero or less means First gave the empty entity, so it gets its identifying columns
  // and starts at 0: adding 12.5 then stores 12.5, while a found row holding 10 ends at 22.5.
  if (linha->Codqtdcargacet <= 0) {
    linha->Codcte = codcte;
    linha->Unidade = unidade;
    linha->Tipomedida = tipomedida;
    linha->Quantidade = 0;
  }
  linha->Quantidade += quantidade;
  GetDao()->InsertOrUpdate(*linha, 0);
}

}  // namespace cte::gestao
