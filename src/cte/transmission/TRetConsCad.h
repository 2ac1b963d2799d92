#pragma once
// Reader of the state registry reply (retConsCad of the NF-e layout the states
// share): the query's own fields (infCons) and every registration found
// (infCad), read with the bounded DOM of the transmission layer.
#include <string>
#include <vector>

#include "cte/transmission/TInfCad.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TRetConsCad {
 public:
  // More registrations than this in one reply are not read: no state keeps as
  // many for one document, and a reply must not grow the list without end.
  static constexpr std::size_t kMaximoCadastros = 1000;

  std::string versao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  std::string UF;
  std::string IE;
  std::string CNPJ;
  std::string CPF;
  vx::TDateTime dhCons;
  int cUF = 0;
  std::vector<TInfCad> InfCad;
  std::string XmlRetorno;

  // Reads XmlRetorno; false (and every field as it was cleared) when it is not
  // a readable retConsCad.
  bool LerXml();
};

}  // namespace cte
