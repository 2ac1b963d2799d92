#pragma once
// One NCM or NBS code of an annex of the reform law (table rt_anexo). The
// official data names the annex type "TipoNomenclatura".
#include "framework/Declaracao.h"

namespace tax::rt {

class TRT_Anexo : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  int32_t Nroanexo = 0;
  std::string Codncmnbs;
  std::string Tipoanexo;
  vx::TDate Dthinivig;
  vx::Nullable<vx::TDate> Dthfimvig;
  vx::Nullable<std::string> Tipopermissao;
  vx::Nullable<std::string> Descrcondicao;
  vx::Nullable<std::string> Descrexcecao;
  vx::Nullable<std::string> Texobservacao;
  vx::Nullable<int32_t> Nroitemanexolei;
  std::string Descritemanexo;
  std::string Descranexo;
};

}  // namespace tax::rt
