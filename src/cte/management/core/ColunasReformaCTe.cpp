/*
 * Builds the table that pairs a numeric column of TCTE with the matching field inside a TgIBSCBS
 * group. A row holds no values, only a member pointer and an accessor, so one table serves any
 * pair of objects. For a row c, t.*c.coluna reaches the column of t and c.campo(g) the field of g;
 * assigning one to the other copies in either direction.
 */
#include "cte/management/core/ColunasReformaCTe.h"

namespace cte::gestao {

// Each row: the column and a function giving the group's field.
#define FX_COLUNA(coluna, campo) \
  { &TCTE::coluna, [](cte::TgIBSCBS& g) -> double& { return g.campo; } }

// The macro pastes its second argument after "g.", so a nested path such as gIBSUF.gDif.pDif works
// as it stands. Its lambda captures nothing and can therefore become a plain function pointer. The
// explicit double& return type is required: without it the lambda would return a copy and not
// convert to the type of campo.
const std::vector<TColunaReforma>& ColunasReforma() {
  // Built on the first call and then shared; the language makes this initialisation safe between
  // threads. Callers get a reference to it, not a copy.
  static const std::vector<TColunaReforma> colunas = {
      FX_COLUNA(Ibscbs_gibscbs_vbc, vBC),
      FX_COLUNA(Ibscbs_gibscbs_vibs, vIBS),
      FX_COLUNA(Ibscbs_gibscbs_gibsuf_pibs, gIBSUF.pIBS),
      FX_COLUNA(Ibscbs_gibscbs_gibsuf_gdif_pdif, gIBSUF.gDif.pDif),
      FX_COLUNA(Ibscbs_gibscbs_gibsuf_gdif_vdif, gIBSUF.gDif.vDif),
      FX_COLUNA(Ibscbs_gibscbs_gibsuf_gdevtrib_vdevtrib, gIBSUF.gDevTrib.vDevTrib),
      FX_COLUNA(Ibscbs_gibscbs_gibsuf_gred_predaliq, gIBSUF.gRed.pRedAliq),
      FX_COLUNA(Ibscbs_gibscbs_gibsuf_gred_paliqefet, gIBSUF.gRed.pAliqEfet),
      FX_COLUNA(Ibscbs_gibscbs_gibsuf_vibs, gIBSUF.vIBS),
      FX_COLUNA(Ibscbs_gibscbs_gibsmun_pibs, gIBSMun.pIBS),
      FX_COLUNA(Ibscbs_gibscbs_gibsmun_gdif_pdif, gIBSMun.gDif.pDif),
      FX_COLUNA(Ibscbs_gibscbs_gibsmun_gdif_vdif, gIBSMun.gDif.vDif),
      FX_COLUNA(Ibscbs_gibscbs_gibsmun_gdevtrib_vdevtrib, gIBSMun.gDevTrib.vDevTrib),
      FX_COLUNA(Ibscbs_gibscbs_gibsmun_gred_predaliq, gIBSMun.gRed.pRedAliq),
      FX_COLUNA(Ibscbs_gibscbs_gibsmun_gred_paliqefet, gIBSMun.gRed.pAliqEfet),
      FX_COLUNA(Ibscbs_gibscbs_gibsmun_vibs, gIBSMun.vIBS),
      FX_COLUNA(Ibscbs_gibscbs_gcbs_pcbs, gCBS.pCBS),
      FX_COLUNA(Ibscbs_gibscbs_gcbs_gdif_pdif, gCBS.gDif.pDif),
      FX_COLUNA(Ibscbs_gibscbs_gcbs_gdif_vdif, gCBS.gDif.vDif),
      FX_COLUNA(Ibscbs_gibscbs_gcbs_gdevtrib_vdevtrib, gCBS.gDevTrib.vDevTrib),
      FX_COLUNA(Ibscbs_gibscbs_gcbs_gred_predaliq, gCBS.gRed.pRedAliq),
      FX_COLUNA(Ibscbs_gibscbs_gcbs_gred_paliqefet, gCBS.gRed.pAliqEfet),
      FX_COLUNA(Ibscbs_gibscbs_gcbs_vcbs, gCBS.vCBS),
      FX_COLUNA(Ibscbs_gibscbs_gtribregular_paliqefetregibsuf, gTribRegular.pAliqEfetRegIBSUF),
      FX_COLUNA(Ibscbs_gibscbs_gtribregular_vtribregibsuf, gTribRegular.vTribRegIBSUF),
      FX_COLUNA(Ibscbs_gibscbs_gtribregular_paliqefetregibsmun, gTribRegular.pAliqEfetRegIBSMun),
      FX_COLUNA(Ibscbs_gibscbs_gtribregular_vtribregibsmun, gTribRegular.vTribRegIBSMun),
      FX_COLUNA(Ibscbs_gibscbs_gtribregular_paliqefetregcbs, gTribRegular.pAliqEfetRegCBS),
      FX_COLUNA(Ibscbs_gibscbs_gtribregular_vtribregcbs, gTribRegular.vTribRegCBS),
      FX_COLUNA(Ibscbs_gibscbs_gtribcompragov_paliqibsuf, gTribCompraGov.pAliqIBSUF),
      FX_COLUNA(Ibscbs_gibscbs_gtribcompragov_vtribibsuf, gTribCompraGov.vTribIBSUF),
      FX_COLUNA(Ibscbs_gibscbs_gtribcompragov_paliqibsmun, gTribCompraGov.pAliqIBSMun),
      FX_COLUNA(Ibscbs_gibscbs_gtribcompragov_vtribibsmun, gTribCompraGov.vTribIBSMun),
      FX_COLUNA(Ibscbs_gibscbs_gtribcompragov_paliqcbs, gTribCompraGov.pAliqCBS),
      FX_COLUNA(Ibscbs_gibscbs_gtribcompragov_vtribcbs, gTribCompraGov.vTribCBS)
  };
  return colunas;
}

#undef FX_COLUNA

}  // namespace cte::gestao
