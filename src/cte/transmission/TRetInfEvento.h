#pragma once
// The authority's answer to one event.
#include <cstdint>
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/codes/TCodigo.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TRetInfEvento {
 public:
  std::string Id;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int32_t cOrgao = 0;
  int32_t cStat = 0;
  std::string xMotivo;
  std::string chCTe;
  dfe::TCodigo<dfe::TZORoTipoEvento> tpEvento = dfe::teNaoMapeado;
  std::string xEvento;
  int32_t nSeqEvento = 0;
  std::string CNPJDest;
  std::string emailDest;
  vx::TDateTime dhRegEvento;
  std::string nProt;
  // The reply's infEvento as read; the processed event once registered.
  std::string XML;
  // Path of the saved processed event.
  std::string NomeArquivo;
};

}  // namespace cte
