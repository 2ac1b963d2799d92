#pragma once
// Reader of the authority's voiding reply (retInutCTe), also of a processed
// voiding (its request and reply together) and of a bare request. Read with
// the DOM of the transmission layer, so a reply is bounded in size and never
// expands entities.
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TRetInutCTe {
 public:
  std::string versao;
  // Id of the request (infInut of inutCTe) when the text holds one.
  std::string Id;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string xJust;
  int cUF = 0;
  int ano = 0;
  std::string CNPJ;
  int Modelo = 0;
  int Serie = 0;
  int nCTIni = 0;
  int nCTFin = 0;
  vx::TDateTime dhRecbto;
  std::string nProt;
  std::string XmlRetorno;

  // Reads XmlRetorno: the reply's infInut (or, without a reply, the request's);
  // the range, year, CNPJ, receipt time and protocol only with status 102.
  // False when the text holds neither, or cannot be read.
  bool LerXml();
};

}  // namespace cte
