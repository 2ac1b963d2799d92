#pragma once
// An operation-place indicator of the reform (table rt_indoper).
#include "framework/Declaracao.h"

namespace tax::rt {

class TRT_IndOper : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  std::string Codoperacao;
  std::string Nomeoperacao;
  std::string Texdisplegal;
  std::string Texlocaloperacao;
  std::string Texlocalfornec;
  std::string Texcaractfornec;
  vx::Nullable<vx::TDate> Dthpublicacao;
  vx::Nullable<vx::TDate> Dthinivig;
  vx::Nullable<vx::TDate> Dthfimvig;
};

}  // namespace tax::rt
