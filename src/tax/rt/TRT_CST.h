#pragma once
// A reform CST with its behaviour flags (table rt_cst).
#include "framework/Declaracao.h"

namespace tax::rt {

class TRT_CST : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  std::string Cst;
  std::string Descricaocst;
  bool Indibscbs = false;
  bool Indredbc = false;
  bool Indredaliq = false;
  bool Indtransfcred = false;
  bool Inddif = false;
  bool Indajustecompet = false;
  bool Indibscbsmono = false;
  bool Indcredpresibszfm = false;
  vx::TDate Publicacao;
  vx::TDate Iniciovigencia;
  vx::Nullable<vx::TDate> Fimvigencia;
};

}  // namespace tax::rt
