#pragma once
// What every controller of the CT-e tables shares: a data-access object of the
// entity on the program's main connection, used for one call, and the copies of
// the rows of one parent (a CT-e, a correction letter) in the given order.
#include <memory>
#include <string>

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"

namespace cte::gestao {

template <class E>
typename vx::ivxDAO<E>::Ptr NovoDao() {
  return vx::TvxDAO<E>::New(vx::TConexaoDAO::GetConn(), true);
}

template <class E>
std::unique_ptr<vx::TvxEntidadeLista<E>> ListarPor(typename vx::ivxDAO<E>::Ptr dao, const std::string& coluna,
                                                    int32_t valor, const std::string& ordem) {
  return dao->AddWhere(coluna, valor, vx::twIgual)->Order(ordem)->Find(0)->ItensCopia();
}

}  // namespace cte::gestao
