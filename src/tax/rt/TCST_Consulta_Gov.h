#pragma once
// One CST object of the official classification download: the CST's columns
// (no key) with its classifications nested under "classificacoesTributarias".
// It has no table of its own; the replacement writes it as a row of rt_cst.
#include "framework/Declaracao.h"
#include "framework/TvxEntidadeLista.h"
#include "tax/rt/TRT_CClasstrib.h"

namespace tax::rt {

class TCST_Consulta_Gov : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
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
  vx::TvxEntidadeLista<TRT_CClasstrib> classificacoesTributarias;
};

}  // namespace tax::rt
