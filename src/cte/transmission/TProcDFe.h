/*
 * Holds protocol data as plain public fields that a reply reader fills in; the constructor sets
 * just the texts that describe the surrounding document.
 */
#pragma once
// The protocol record of a fiscal document as a reply carries it (infProt).
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TProcDFe {
 public:
  // All four parameters are strings, so the compiler does not notice swapped arguments: version,
  // namespace, group tag, document tag.
  TProcDFe(std::string versao, std::string nameSpace, std::string tagGrupo, std::string tagDocumento)
      : Versao(std::move(versao)), NameSpace(std::move(nameSpace)), TagGrupo(std::move(tagGrupo)),
        TagDocumento(std::move(tagDocumento)) {}

  std::string Versao, NameSpace, TagGrupo, TagDocumento;
  std::string PathDFe, PathRetConsReciDFe, PathRetConsSitDFe, Id;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  std::string chDFe;
  vx::TDateTime dhRecbto;
  std::string nProt;
  std::string digVal;
  // Stays 0 until a protocol has been read.
  int cStat = 0;
  std::string xMotivo;
  int cMsg = 0;
  std::string xMsg;
  std::string XML_DFe;
  std::string XML_prot;
};

}  // namespace cte
