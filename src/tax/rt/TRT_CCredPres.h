/*
 * Holds one row of rt_ccredpres as plain members with defaults, to be filled by a query or an
 * import.
 */
#pragma once
// A presumed-credit code of the reform (table rt_ccredpres).
#include "framework/Declaracao.h"

namespace tax::rt {

class TRT_CCredPres : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  // Kept as a number, so leading zeros are lost: "01" and "1" are the same code.
  int32_t Codcredpres = 0;
  std::string Descrcredpres;
  bool Indapropriadfe = false;
  bool Indapropriaevento = false;
  vx::Nullable<vx::TDateTime> Ctrdthinc;
  bool Indcondsuspensiva = false;
  bool Indibs = false;
  bool Indcbs = false;
  vx::Nullable<vx::TDate> Dthinivigibs;
  vx::Nullable<vx::TDate> Dthfimvigibs;
  vx::Nullable<vx::TDate> Dthinivigcbs;
  vx::Nullable<vx::TDate> Dthfimvigcbs;
  bool Inddeduzcredpres = false;
};

}  // namespace tax::rt
