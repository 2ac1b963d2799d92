#pragma once
// A tax classification of the reform with its reductions and flags (table
// rt_cclasstrib). The column monofasiadiferimento is not mapped: the program
// neither reads nor writes it.
#include "framework/Declaracao.h"

namespace tax::rt {

class TRT_CClasstrib : public vx::TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Id = 0;
  std::string Cst;
  std::string Cclasstrib;
  std::string Descricaoclasstrib;
  double Predibs = 0.0;
  double Predcbs = 0.0;
  bool Indtribregular = false;
  bool Indcredpresoper = false;
  bool Indestornocred = false;
  bool Monofasiasujeitaretencao = false;
  bool Monofasiaretidaant = false;
  bool Monofasiapadrao = false;
  vx::TDate Publicacao;
  vx::TDate Iniciovigencia;
  vx::Nullable<vx::TDate> Fimvigencia;
  std::string Tipoaliquota;
  bool Indnfe = false;
  bool Indnfce = false;
  bool Indcte = false;
  bool Indcteos = false;
  bool Indbpe = false;
  bool Indnf3e = false;
  bool Indnfcom = false;
  bool Indnfse = false;
  bool Indbpetm = false;
  bool Indbpeta = false;
  bool Indnfag = false;
  bool Indnfsvia = false;
  bool Indnfabi = false;
  bool Indnfgas = false;
  bool Inddere = false;
  bool Indpercentualdiferencabiocombustivel = false;
  bool Inddir = false;
  bool Indduimp = false;
  std::string Tiporeceitabrutasn;
  vx::Nullable<int32_t> Anexo;
  std::string Link;
};

}  // namespace tax::rt
