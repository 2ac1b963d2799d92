#pragma once
// One event of an event list: the event, its signature, the authority's
// answer and the document text it was read from.
#include <string>

#include "cte/transmission/TInfEvento.h"
#include "cte/transmission/TRetInfEvento.h"
#include "dfe/xml/TSignature.h"

namespace cte {

class TInfEventoCollectionItem {
 public:
  TInfEvento InfEvento;
  dfe::TSignature signature;
  TRetInfEvento RetInfEvento;
  std::string XML;
};

}  // namespace cte
