#pragma once
// Reform rates in force from a start day, for every state and municipality or
// for one of them (table rt_aliquota); pis is the Imposto Seletivo rate.
#include "framework/Declaracao.h"

namespace tax::rt {

class TRT_Aliquota : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  vx::Nullable<vx::TDate> Dtinivig;
  vx::Nullable<vx::TDate> Dtfimvig;
  std::string Uf;
  std::string Codmunicipio;
  vx::Currency Pcbs;
  vx::Currency Pibsuf;
  vx::Currency Pibsmun;
  vx::Currency Pis;
  std::string Descricao;
  vx::Nullable<vx::TDateTime> Created_at;
  vx::Nullable<vx::TDateTime> Updated_at;
};

}  // namespace tax::rt
