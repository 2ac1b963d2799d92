#pragma once
// Reader of a protocol-query reply (retConsSitCTe), also of the synchronous
// reception replies (retCTe, retCTeOS ...): any root name is read the same way,
// only the children's names count. Events are kept as their processed texts;
// reading them into event objects belongs to the event reader.
#include <memory>
#include <string>
#include <vector>

#include "cte/transmission/TProcDFe.h"
#include "cte/transmission/TRetCancCTe.h"

namespace cte {

class TRetConsSitCTe {
 public:
  explicit TRetConsSitCTe(const std::string& versao);

  std::string versao;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  vx::TDateTime dhRecbto;
  std::string chCTe;
  TProcDFe protCTe;
  TRetCancCTe retCancCTe;
  std::string nRec;
  // The whole protCTe element as a text of its own (its namespace declared).
  std::string XMLprotCTe;
  // Every procEventoCTe child of the root, in reply order.
  std::vector<std::string> procEventoCTe;
  std::string XmlRetorno;

  // True when the whole reply was read; false (never raising) when it is
  // empty, not XML, or a step failed, keeping what was read before.
  bool LerXml();
};

}  // namespace cte
