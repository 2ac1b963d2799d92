/*
 * Root of a nested structure: emiDocAnt entries hold idDocAnt entries, which hold the documents.
 */
#pragma once
#include "cte/model/TEmiDocAntCollection.h"

namespace cte {

class TDocAnt {
 public:
  TEmiDocAntCollection emiDocAnt;
};

}  // namespace cte
