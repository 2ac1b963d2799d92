#pragma once
// Authorisation protocol of a CT-e as the tree holds it (procCTe). The reader
// fills it from protCTe/infProt of a processed document, the writer emits it as
// protCTe when nProt is set. As a builder, GerarXML joins a signed document and
// the protCTe element of a reply into the processed document.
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

  // Builds the processed document (cteProc, cteOSProc, GTVeProc or
  // cteSimpProc, by the signed element's name) into Gerador->ArquivoFormatoXML
  // from the parsed XML_CTe and XML_prot: both elements are copied whole, so
  // the signature still holds. True when no alert was raised; with either
  // input empty nothing is built. Building from saved files is not offered:
  // nothing in the program asks for it.
  bool GerarXML();
};

}  // namespace cte
