#include "cte/management/core/TController_CteXml.h"

#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

vx::ivxDAO<TCteXml>::Ptr TController_CteXml::GetDao() { return NovoDao<TCteXml>(); }

std::unique_ptr<TCteXml> TController_CteXml::Get(int32_t codcte) {
  return GetDao()->AddWhere("codcte", codcte, vx::twIgual)->Order("codxmlcte")->Find(1)->First();
}

void TController_CteXml::Salvar(TCteXml& xml) { GetDao()->InsertOrUpdate(xml, 0); }

void TController_CteXml::AtualizarStatus(int32_t codcte, const std::string& status) {
  GetDao()->Update({vx::TCampoValor::New("status", status, vx::twIgual)},
                   {vx::TCampoValor::New("codcte", codcte, vx::twIgual)});
}

}  // namespace cte::gestao
