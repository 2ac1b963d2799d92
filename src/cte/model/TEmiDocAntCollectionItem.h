/*
 * Issuer of earlier documents, owning their list; CNPJCPF is one field for either identifier.
 */
#pragma once
#include <string>

#include "cte/model/TIdDocAntCollection.h"

namespace cte {

class TEmiDocAntCollectionItem {
 public:
  std::string CNPJCPF;
  std::string IE;
  std::string UF;
  std::string xNome;
  TIdDocAntCollection idDocAnt;
};

}  // namespace cte
