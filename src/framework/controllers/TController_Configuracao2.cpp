/*
 * Reads the company settings row; AlertaTelaCheia turns each failure into false, while Get lets
 * exceptions through.
 */
#include "framework/controllers/TController_Configuracao2.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace vx {

ivxDAO<TConfiguracao2>::Ptr TController_Configuracao2::GetDao() {
  return TvxDAO<TConfiguracao2>::New(TConexaoDAO::GetConn(), true);
}

bool TController_Configuracao2::AlertaTelaCheia() noexcept {
  try {
    auto dao = GetDao()->Campos({"pdv_alerta_tela_cheia"})->Find(1);
    // Counted first, because item 0 exists only when a row came back.
    return dao->Itens().Count() > 0 && dao->Itens()[0].Pdv_Alerta_Tela_Cheia;
  } catch (...) {
    // Also reached when no connection was set.
    return false;
  }
}

std::unique_ptr<TConfiguracao2> TController_Configuracao2::Get() { return GetDao()->Find(1)->First(); }

}  // namespace vx
