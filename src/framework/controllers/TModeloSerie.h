#pragma once
// A document model and series as the CT-e service reads it (the subseries and
// the manual-note flag are not carried).
#include "framework/Declaracao.h"

namespace vx {

class TModeloSerie : public TvxEntidade {
  VX_ENTIDADE
 public:
  int32_t Codmodeloserie = 0;
  std::string Modelo;
  std::string Serie;
  int32_t Numeroinicionf = 0;
};

}  // namespace vx
