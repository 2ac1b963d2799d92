#pragma once
// Replacement of the reform CSTs and classifications together, from the
// official array of CST objects with their nested classifications.
#include <string>
#include <vector>

#include "framework/TvxEntidadeLista.h"
#include "framework/dao/ivxDAO.h"
#include "tax/rt/TCST_Consulta_Gov.h"
#include "tax/rt/TRT_CST.h"

namespace tax::rt {

class TController_Cst_Classtrib_Consulta_Gov {
 public:
  // The CST objects are written through the data-access object of rt_cst.
  static vx::ivxDAO<TRT_CST>::Ptr GetDao();
  // Replaces rt_cst and rt_cclasstrib in one transaction (see SubstituicaoRT).
  static void AtualizarByJson(const std::string& aJson);
  static void AtualizarByArquivo(const std::string& Arquivo);
  // Every classification of every CST, in order, each with the code of the CST
  // object it came in, whatever its own member said. The entries stay owned by
  // their CST objects.
  static std::vector<TRT_CClasstrib*> ExtrairClassificacoes(const vx::TvxEntidadeLista<TCST_Consulta_Gov>& lista);
};

}  // namespace tax::rt
