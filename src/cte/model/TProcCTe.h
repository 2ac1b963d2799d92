#pragma once
// Authorisation protocol of a CT-e as the tree holds it (procCTe). The reader
// fills it from protCTe/infProt of a processed document, the writer emits it as
// protCTe when nProt is set. Building the processed document itself belongs to
// the transmission layer.
#include <cstdint>
#include <memory>
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TGerador.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TProcCTe {
 public:
  TProcCTe() : Gerador(std::make_unique<dfe::TGerador>()) {}
  // Not copied or moved: the generator is present for the object's whole life.
  TProcCTe(const TProcCTe&) = delete;
  TProcCTe& operator=(const TProcCTe&) = delete;

  // Text generator of the processed document, owned.
  std::unique_ptr<dfe::TGerador> Gerador;
  std::string PathCTe;
  std::string PathRetConsReciCTe;
  std::string PathRetConsSitCTe;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  std::string chCTe;
  vx::TDateTime dhRecbto;
  std::string nProt;
  std::string digVal;
  int32_t cStat = 0;
  std::string xMotivo;
  std::string Id;
  std::string Versao;
  int32_t cMsg = 0;
  std::string xMsg;
  std::string XML_CTe;
  std::string XML_prot;
};

}  // namespace cte
