/*
 * Earlier paper document; tpDoc starts at daCTRC, a real type, so an entry left untouched already
 * claims to be one.
 */
#pragma once
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TIdDocAntPapCollectionItem {
 public:
  TzcteTipoDocumentoAnterior tpDoc = daCTRC;
  std::string serie;
  std::string subser;
  std::string nDoc;
  vx::TDateTime dEmi;
};

}  // namespace cte
